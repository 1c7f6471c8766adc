#include "src/lib/setup_step.h"

namespace vornake {

SetupStep::SetupStep(url::Url start_url, std::string title)
    : start_url_(std::move(start_url)), title_(std::move(title)) {}

std::expected<void, platform::Error> SetupStep::run(platform::Application& application) const {
  const platform::WindowSettings window{
      .label = "main",
      .title = title_,
      .inner_size = {1440, 900},
      .min_inner_size = {900, 600},
      .resizable = true,
      .centred = true,
  };
  return application.create_window(window, {.url = std::string(start_url_.href())});
}

}  // namespace vornake
