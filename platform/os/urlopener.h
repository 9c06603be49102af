#pragma once
// Hands a web address to a program that opens it, without a shell.

#include <functional>
#include <string>

namespace platform {

// Starts `program` (looked up on PATH) with the address as its one argument
// and does not wait for it; false when it cannot be started.
bool StartOpener(const std::string& program, const std::string& address);

// Tests put their own opener in place so that nothing is started; null
// restores StartOpener.
using UrlOpener = std::function<bool(const std::string& program, const std::string& address)>;
void SetUrlOpener(UrlOpener opener);
bool OpenWithOpener(const std::string& program, const std::string& address);

} // namespace platform
