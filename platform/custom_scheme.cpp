#include "platform/custom_scheme.h"

#include <algorithm>
#include <array>

#include "url/ascii.h"

namespace vornake::platform {

namespace {

constexpr std::string_view content_type_name = "Content-Type";

bool is_content_type(std::string_view name) {
  return url::ascii_equal_ignoring_case(name, content_type_name);
}

// The most that is asked of a body's source at once.
constexpr std::size_t step_size = 16 * 1024;

// A body held in memory.
class HeldBytes final : public SchemeBody::Source {
 public:
  explicit HeldBytes(std::string bytes) : bytes_(std::move(bytes)) {}

  std::optional<std::size_t> read(std::span<char> buffer) override {
    const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, count, buffer.data());
    at_ += count;
    return count;
  }

  std::optional<std::size_t> skip(std::size_t count) override {
    count = std::min(count, bytes_.size() - at_);
    at_ += count;
    return count;
  }

 private:
  std::string bytes_;
  // Where the bytes not yet read or skipped begin.
  std::size_t at_ = 0;
};

// Takes a body to its end in steps, `take(count)` taking up to `count` bytes of it: its size,
// or why not. Stops one byte past `limit`, which is enough to know that the body is too large.
template <typename Take>
std::expected<std::size_t, BodyError> take_all(std::size_t limit, Take take) {
  std::size_t size = 0;
  while (true) {
    const std::optional<std::size_t> taken = take(std::min(limit - size, step_size - 1) + 1);
    if (!taken) return std::unexpected(BodyError::unreadable);
    if (*taken == 0) return size;
    size += *taken;
    if (size > limit) return std::unexpected(BodyError::too_large);
  }
}

}  // namespace

SchemeBody::SchemeBody(std::string bytes)
    : source_(std::make_unique<HeldBytes>(std::move(bytes))) {}

std::expected<std::size_t, BodyError> SchemeBody::size_within(std::size_t limit) && {
  const std::unique_ptr<Source> source = std::move(source_);
  if (!source) return 0;
  return take_all(limit, [&](std::size_t count) { return source->skip(count); });
}

std::expected<std::string, BodyError> SchemeBody::read(std::size_t limit) && {
  const std::unique_ptr<Source> source = std::move(source_);
  std::string bytes;
  if (!source) return bytes;
  std::array<char, step_size> buffer;
  const auto size = take_all(limit, [&](std::size_t count) {
    const std::optional<std::size_t> read = source->read(std::span(buffer).first(count));
    if (read) bytes.append(buffer.data(), *read);
    return read;
  });
  if (!size) return std::unexpected(size.error());
  return bytes;
}

std::string_view response_content_type(const SchemeResponse& response) {
  const auto given =
      std::find_if(response.headers.rbegin(), response.headers.rend(),
                   [](const HttpHeader& header) { return is_content_type(header.name); });
  return given != response.headers.rend() ? std::string_view(given->value)
                                          : "application/octet-stream";
}

std::vector<HttpHeader> response_header_fields(const SchemeResponse& response) {
  std::vector<HttpHeader> fields{
      {std::string(content_type_name), std::string(response_content_type(response))}};
  for (const HttpHeader& header : response.headers) {
    if (is_content_type(header.name)) continue;
    const auto same_name = std::find_if(fields.begin(), fields.end(), [&](const HttpHeader& field) {
      return url::ascii_equal_ignoring_case(field.name, header.name);
    });
    if (same_name == fields.end()) {
      fields.push_back(header);
    } else {
      same_name->value += ", " + header.value;
    }
  }
  return fields;
}

}  // namespace vornake::platform
