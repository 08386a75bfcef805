/*
 * Turns each reported error into console output, a crash report and, depending on the build
 * flavour, an on-screen message. A report passes from trackback through submit, which drops it,
 * queues it or hands it to send. Queued and unanswered reports share one limit. Installing a sink
 * drains the queue, and a token with a generation number tells current answers from stale ones.
 */
#include "game/core/ErrorHook.h"

#include "engine/platform/NativeSupport.h"

namespace zq {

Value crashLogRequest(std::string_view log, const DeviceRecord* device) {
    Value request = Value::newTable();
    request.set("log", Value(log));
    Value record = Value::newTable();
    if (device) {
        request.set("script_version", Value(device->app_version));
        record.set("sn", Value(device->device_id));
        record.set("name", Value(device->deviceType));
        record.set("resolution", Value(device->resolution));
        record.set("platform", Value(device->platform));
        record.set("os_version", Value(device->os_version));
        record.set("market", Value("google"));
        record.set("country", Value(device->country));
        record.set("language", Value(device->language));
        record.set("carriers", Value(device->carrier));
        record.set("app_version", Value(device->app_version));
    }
    request.set("device", record);
    return request;
}

// The device record is held by reference, so one filled in after construction appears in the next
// report.
ErrorHook::ErrorHook(Options options, const std::optional<DeviceRecord>& device)
    : options_(std::move(options)), device_(device) {}

void ErrorHook::trackback(std::string_view message, std::string_view where) {
    const PrintSink& out = options_.console;
    ++seen_;
    lastError_ = message;
    // The count and last message are updated before this test, so nested errors show up in them
    // too. The flag stays set until the end of the function and therefore also covers the log
    // window and message callbacks.
    if (inHook_) {
        // The report path itself failed: saying so is all that is safe here.
        out(printLine(
            {Value("[__G__TRACKBACK__] error inside the error hook, not reported:"), Value(message)}));
        return;
    }
    inHook_ = true;
    out(printLine({Value("[__G__TRACKBACK__] _CPP_RELEASE :"), Value(options_.release),
                   Value(" errorMessage :"), Value(message)}));

    std::string traceback(message);
    traceback += "\nstack traceback:";
    if (!where.empty()) {
        traceback += "\n\t";
        traceback += where;
    }

    // A failure while building or sending the report is printed here, and the local display below
    // still runs.
    const bool reportOk = eng::guardedCall(
        [&](std::string_view, std::string_view what) {
            out(printLine(
                {Value("[__G__TRACKBACK__] error inside the error hook, not reported:"), Value(what)}));
        },
        "crash report", [&] { submit(crashLogRequest(traceback, device_ ? &*device_ : nullptr)); });
    (void)reportOk;

    const std::string dashes(40, '-');
    const std::string errorLine = std::string(kErrorLinePrefix) + traceback;
    if (options_.release == 1) {
        out("报错1");
        out(dashes);
        out(errorLine);
        out(dashes);
        if (options_.platform == TargetPlatform::Android && options_.messageShow)
            options_.messageShow(traceback);
    } else {
        out("报错2");
        if (eng::NativeLogWindow* window = options_.logWindow) {
            window->writeAllRecordToFile();
            window->logError(dashes);
            window->logError(errorLine);
            window->showErrorWindow();
        }
    }
    inHook_ = false;
}

void ErrorHook::submit(Value request) {
    // The newest report is the one dropped; those already waiting keep their place. With a limit
    // of 16, 10 pending and 6 unanswered reports refuse the next.
    if (queuedReports() >= options_.maxQueuedReports) {
        ++dropped_;
        options_.console(printLine({Value("[__G__TRACKBACK__] crash report dropped, reports waiting:"),
                                    Value(static_cast<int64_t>(queuedReports()))}));
        return;
    }
    if (!sink_) {
        pending_.push_back(std::move(request));
        return;
    }
    send(std::move(request));
}

void ErrorHook::send(Value request) {
    // Counted before the sink runs, because a sink may answer during the call; counted later, that
    // answer would find zero, be ignored and leave the total one too high.
    ++outstanding_;
    ++sent_;
    auto answered = [weak = std::weak_ptr<int>(sinkToken_), this, generation = generation_] {
        // The token is tested first: it expires with the hook, so `this` is not touched after
        // destruction. The zero test keeps the unsigned count from wrapping.
        if (weak.expired() || generation != generation_ || outstanding_ == 0) return;
        --outstanding_;
    };
    // The local copy keeps the callable alive if the sink is replaced or uninstalled during its
    // own call.
    const ReportSink sink = sink_;
    sink(std::move(request), std::move(answered));
}

OwnerHandle ErrorHook::setReportSink(ReportSink sink) {
    forgetOutstanding();
    sink_ = std::move(sink);
    sinkToken_ = std::make_shared<int>(0);
    std::weak_ptr<int> token = sinkToken_;
    // Each pass moves one report from pending to outstanding, so the total does not grow and the
    // limit needs no new check.
    while (sink_ && !pending_.empty()) {
        Value request = std::move(pending_.front());
        pending_.pop_front();
        send(std::move(request));
    }
    return OwnerHandle([this, token] {
        // A handle from an earlier sink does nothing here, so dropping it late cannot uninstall
        // its successor. After a real uninstall, new reports wait in pending_ again.
        if (token.expired() || token.lock() != sinkToken_) return;
        sink_ = nullptr;
        sinkToken_.reset();
        forgetOutstanding();
    });
}

void ErrorHook::forgetOutstanding() {
    outstanding_ = 0;
    // Answers still on their way carry the old generation and can no longer lower the count of
    // newer reports.
    ++generation_;
}

}  // namespace zq
