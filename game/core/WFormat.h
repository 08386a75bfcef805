#pragma once
// wformat: the tolerant formatter of log lines. It never fails: missing arguments print "nil", numbers
// print through whatever placeholder they meet, and an unknown placeholder is written as it stands.
//
// How arguments are prepared before the standard printf-style pass:
// - the k-th "%<char>" pair of the format belongs to the k-th argument: for "%f" the argument becomes its
//   six-decimal text (a missing one counts as 0), for "%s" a number becomes its plain text;
// - every "%f" and "%d" of the format becomes "%s";
// - every argument still a number becomes the text of its whole part (3.7 -> "3"); every argument becomes
//   its text (nil and false "nil");
// - five "nil" arguments are added, so up to five placeholders without an argument print "nil".
// "%%" is a literal percent sign and takes no argument.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Value.h"

namespace zq {

std::string wformat(std::string_view format, std::vector<Value> args);
inline std::string wformat(std::string_view format, std::initializer_list<Value> args) {
    return wformat(format, std::vector<Value>(args));
}

}  // namespace zq
