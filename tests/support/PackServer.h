// The development resource server in-process on a loopback port the system chose, serving a PackTree,
// with the client pointed at it: HostUrl, the resource version and the digest-list key. Header-only:
// only the suites that link devserver_lib include it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "devserver/ResourceServer.h"
#include "engine/platform/Settings.h"
#include "network/GameManagerStatics.h"
#include "resources/ResourceLinks.h"
#include "support/PackTree.h"

namespace testsupport {

class PackServer {
 public:
  void Start(const std::filesystem::path& webRoot, const std::string& version = "1.0.1") {
    saved_ = engine::Settings::Current();
    devserver::ResourceOptions options;
    options.port = 0;
    options.webRoot = webRoot;
    server = std::make_unique<devserver::ResourceServer>(options);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    tree = std::make_unique<PackTree>(webRoot, "bingo", version);
    engine::Settings::Current().digestListPublicKey = tree->PublicKeyHex();
    Point();
  }
  // Points the client at the server (fixtures reset the statics between steps).
  void Point() {
    bingo::GameManagerStatics::HostUrl = server->Url("/bingo");
    bingo::ResourceLinks::serverVersionStr = tree->Version();
  }
  void Stop() {
    if (server) server->Stop();
    server.reset();
    tree.reset();
    engine::Settings::Current() = saved_;
  }
  // The resource base as the client builds it.
  std::string Base() const { return server->Url("/bingo") + "/" + tree->Version() + "/android"; }
  // The request paths recorded so far that start with prefix (below "/bingo/<version>/android/").
  std::vector<std::string> Paths(const std::string& prefix = {}) const {
    std::vector<std::string> out;
    const std::string base = "/bingo/" + tree->Version() + "/android/";
    for (const auto& r : server->Requests()) {
      if (r.path.rfind(base, 0) != 0) continue;
      std::string rel = r.path.substr(base.size());
      if (rel.rfind(prefix, 0) == 0) out.push_back(rel);
    }
    return out;
  }
  void Fault(const std::string& relative, devserver::FaultMode mode, int times = 0, int64_t arg = 0) {
    devserver::Fault f;
    f.mode = mode;
    f.times = times;
    f.arg = arg;
    server->SetFault("bingo/" + tree->Version() + "/android/" + relative, f);
  }

  std::unique_ptr<devserver::ResourceServer> server;
  std::unique_ptr<PackTree> tree;

 private:
  engine::Settings saved_;
};

}  // namespace testsupport
