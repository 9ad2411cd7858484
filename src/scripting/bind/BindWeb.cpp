// The web download for scripts: Web.Get(address) and the request it returns, which a routine may
// yield to wait for. Scripts reach the network only: a file address would let them read any file of
// the device, so only http and https are taken.
#include <strings.h>

#include "engine/base/Log.h"
#include "engine/platform/Web.h"
#include "scripting/bind/Binders.h"

namespace bingo::bind {

namespace {

bool IsNetworkAddress(const std::string& url) {
  auto starts = [&](const char* scheme) {
    const size_t n = std::char_traits<char>::length(scheme);
    return url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0;
  };
  return (starts("http://") || starts("https://")) && engine::IsAbsoluteUrl(url);
}

}  // namespace

void BindWeb(Bindings& b) {
  using R = engine::WebRequest;
  b.Class<R>("WebRequest")
      .Method("IsDone", [](const R& r) { return r.IsDone(); })
      .Method("Succeeded", [](const R& r) { return r.Succeeded(); })
      .ReadOnly("url", [](const R& r) { return r.Url(); })
      .ReadOnly("progress", [](const R& r) { return r.Progress(); })
      .ReadOnly("text", [](const R& r) { return r.Text(); })
      .ReadOnly("error", [](const R& r) { return r.Error(); })
      .ReadOnly("status", [](const R& r) { return static_cast<int64_t>(r.Status()); });
  b.Table("Web").Function("Get", [](std::string url) -> std::shared_ptr<R> {
    if (!IsNetworkAddress(url)) {
      engine::Log::Warning("Web.Get: refused \"" + url + "\": scripts download over http and https only");
      return nullptr;
    }
    return engine::Web::Get(std::move(url));
  });
}

}  // namespace bingo::bind
