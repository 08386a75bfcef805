/*
 * Serves the desktop host's support and logging calls: cancelling goes to a registered handler,
 * file reads go to FileUtils, and log lines stay in memory until written out or shown.
 */
#include "engine/platform/NativeSupport.h"

#include "engine/assets/FileUtils.h"

namespace eng {

void DesktopNativeSupport::UnScheduleAll() {
    if (unschedule_) unschedule_();
}

std::optional<std::string> DesktopNativeSupport::GetFileData(std::string_view name) const {
    return files_.readResource(name);
}

bool DesktopNativeSupport::takeRestartRequest() {
    // Reading also clears, so repeated requests before one read count once.
    bool requested = restartRequested_;
    restartRequested_ = false;
    return requested;
}

void DesktopLogWindow::logError(std::string_view line) {
    lines_.emplace_back(line);
    while (lines_.size() > maxLines_) lines_.pop_front();
}

void DesktopLogWindow::writeAllRecordToFile() {
    if (recordPath_.empty()) return;
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    FileUtils::writeFile(recordPath_, text);
}

void DesktopLogWindow::showErrorWindow() {
    if (show_) show_(lines());
}

}  // namespace eng
