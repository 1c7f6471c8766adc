// Opens a URL outside the shell, with whatever the operating system has registered for its
// scheme, by running the launcher program and waiting for it.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "url/url.h"

namespace vornake {

class SystemBrowser {
 public:
  // `launcher`: the program, then fixed arguments; the URL is appended as one more argument.
  explicit SystemBrowser(std::span<const std::string_view> launcher) : launcher_(launcher) {}

  // Opens `url` and returns once the launcher has ended. A failure is written as one line to
  // standard error and goes no further.
  void open(const url::Url& url) const;

 private:
  std::span<const std::string_view> launcher_;
};

// Runs `command` (program, then arguments; no shell) with its standard streams on the null
// device, in this process's environment and working directory, and waits for it to end.
// Fails with the system's error when it cannot start or be waited for, and with "Launcher …
// failed with …" when it ends otherwise than with exit status 0.
std::expected<void, std::string> run_launcher(std::span<const std::string> command);

// `command` as it reads in messages: each element in double quotes, with a double quote or
// backslash inside preceded by a backslash, separated by single spaces.
std::string quote_command(std::span<const std::string> command);

}  // namespace vornake
