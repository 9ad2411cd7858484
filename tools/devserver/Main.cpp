// bingo-devserver [--settings FILE] [--hall-port N] [--accounts FILE] [--control-port N] [--allow-test-edit]
//                 [--web-root DIR [--res-port N]] [--time-scale K] [--tables DIR] [--seed N]
// Prints "hall 127.0.0.1:PORT" first, then "res 127.0.0.1:PORT" with a web root, then
// "control 127.0.0.1:PORT" when asked for; takes control lines on standard input and the control port,
// and runs until SIGINT or SIGTERM. README.md beside this file describes it all.
#include <asio.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "devserver/ControlLine.h"
#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "engine/platform/Settings.h"
#include "engine/base/ValueRules.h"

namespace {

using asio::ip::tcp;

void Usage() {
  std::fprintf(stderr,
               "usage: bingo-devserver [--settings FILE] [--hall-port N] [--accounts FILE] [--control-port N]"
               " [--allow-test-edit] [--web-root DIR [--res-port N]] [--time-scale K (0 < K <= 100)]"
               " [--tables DIR] [--seed N]\n");
}

// Accepts 0 to 65535, with 0 meaning that the system picks a free port. The target is written only
// on success, so a refused value leaves it as it was.
bool Port(const char* text, int* out) {
  auto v = engine::ParseInt32(text);
  if (!v || *v < 0 || *v > 65535) return false;
  *out = *v;
  return true;
}

// One control connection. Each pending operation holds a shared pointer to the session, so it
// lives as long as a read or write is outstanding, and the socket closes when a handler returns
// without starting another.
struct ControlSession : std::enable_shared_from_this<ControlSession> {
  ControlSession(tcp::socket s, devserver::HallServer& server_, devserver::ResourceServer* resources_)
      : socket(std::move(s)), server(server_), resources(resources_) {}
  tcp::socket socket;
  devserver::HallServer& server;
  devserver::ResourceServer* resources;
  // Kept across reads: async_read_until may take in more than one line, and the rest stays here
  // for the next Read.
  asio::streambuf input;
  // A member and not a local, because async_write uses this memory until its handler runs.
  std::string answer;

  void Read() {
    auto self = shared_from_this();
    asio::async_read_until(socket, input, '\n', [self](std::error_code ec, size_t) {
      if (ec) return;
      std::istream in(&self->input);
      std::string line;
      std::getline(in, line);
      // Returning here starts no further operation, so a line of more than 4096 bytes ends the
      // connection without an answer.
      if (line.size() > 4096) return;
      self->answer = devserver::ExecuteControlLine(self->server, line, self->resources) + "\n";
      asio::async_write(self->socket, asio::buffer(self->answer), [self](std::error_code ec2, size_t) {
        // The next line is read only once the answer is out, so answers keep the order of the
        // lines and the answer string is not overwritten during a write.
        if (!ec2) self->Read();
      });
    });
  }
};

// Accepts one connection and then calls itself for the next. The handler holds references, so the
// acceptor and both servers must outlive the run of the io_context.
void AcceptControl(tcp::acceptor& acceptor, devserver::HallServer& server, devserver::ResourceServer* resources) {
  acceptor.async_accept([&acceptor, &server, resources](std::error_code ec, tcp::socket socket) {
    if (ec) return;
    std::make_shared<ControlSession>(std::move(socket), server, resources)->Read();
    AcceptControl(acceptor, server, resources);
  });
}

// Works like ControlSession::Read, but answers on standard output and keeps its buffer with the
// caller. The descriptor and the buffer must stay alive while a read is pending. A last line
// without a newline ends in an error code and is not executed.
void ReadStdin(asio::posix::stream_descriptor& in, asio::streambuf& buffer, devserver::HallServer& server,
               devserver::ResourceServer* resources) {
  asio::async_read_until(in, buffer, '\n', [&in, &buffer, &server, resources](std::error_code ec, size_t) {
    if (ec) return;  // end of input: keep serving
    std::istream stream(&buffer);
    std::string line;
    std::getline(stream, line);
    // std::endl flushes, so a caller reading through a pipe gets the answer at once.
    std::cout << devserver::ExecuteControlLine(server, line, resources) << std::endl;
    ReadStdin(in, buffer, server, resources);
  });
}

}  // namespace

// Reads the options, starts the hall server, then the resource server and the control channels as
// asked, and blocks until a signal. Returns 2 for a bad command line, 1 when loading the settings
// or starting something fails, and 0 after a signal.
int main(int argc, char** argv) {
  std::string settingsPath, accountsPath, webRoot, tables;
  std::optional<uint32_t> seed;
  // -1 means the option was not given; 0 can't serve for that, as it is a valid request for any
  // free port.
  int hallPort = -1, controlPort = -1, resPort = -1;
  double timeScale = 1.0;
  bool allowTestEdit = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that is last on the line has no value, matches none of the branches that need one
    // and ends in the usage text.
    bool hasValue = i + 1 < argc;
    if (arg == "--allow-test-edit") {
      allowTestEdit = true;
    } else if (arg == "--settings" && hasValue) {
      settingsPath = argv[++i];
    } else if (arg == "--accounts" && hasValue) {
      accountsPath = argv[++i];
    } else if (arg == "--hall-port" && hasValue) {
      if (!Port(argv[++i], &hallPort)) return Usage(), 2;
    } else if (arg == "--control-port" && hasValue) {
      if (!Port(argv[++i], &controlPort)) return Usage(), 2;
    } else if (arg == "--web-root" && hasValue) {
      webRoot = argv[++i];
      // An empty string stands for "no web root" further down, so an explicit empty value is
      // refused here instead of being ignored.
      if (webRoot.empty()) return Usage(), 2;
    } else if (arg == "--res-port" && hasValue) {
      if (!Port(argv[++i], &resPort)) return Usage(), 2;
    } else if (arg == "--time-scale" && hasValue) {
      auto k = devserver::ParseTimeScale(argv[++i]);
      if (!k) {
        std::fprintf(stderr, "bingo-devserver: --time-scale takes a number above 0 and at most 100\n");
        return 2;
      }
      timeScale = *k;
    } else if (arg == "--tables" && hasValue) {
      tables = argv[++i];
      if (tables.empty()) return Usage(), 2;
    } else if (arg == "--seed" && hasValue) {
      // The seed is optional, so --seed 0 stays distinct from no seed at all.
      auto n = engine::ParseInt32(argv[++i]);
      if (!n || *n < 0) {
        std::fprintf(stderr, "bingo-devserver: --seed takes a whole number from 0 to 2147483647\n");
        return 2;
      }
      seed = static_cast<uint32_t>(*n);
    } else {
      Usage();
      return 2;
    }
  }

  if (resPort >= 0 && webRoot.empty()) {
    std::fprintf(stderr, "bingo-devserver: --res-port needs --web-root\n");
    return 2;
  }

  // Without --settings the defaults of engine::Settings apply.
  engine::Settings settings;
  if (!settingsPath.empty()) {
    engine::SettingsLoad load = engine::LoadSettings(settingsPath);
    if (!load.settings) {
      std::fprintf(stderr, "bingo-devserver: %s\n", load.error.c_str());
      return 1;
    }
    settings = *load.settings;
  }

  devserver::HallOptions options;
  // The command line wins over the settings file, also when it asks for port 0.
  options.port = static_cast<uint16_t>(hallPort >= 0 ? hallPort : settings.hallPort);
  // Only the low eight bits are used: 300 becomes 44.
  options.packetKey = static_cast<uint8_t>(settings.packetKey & 0xFF);
  options.accountsPath = accountsPath;
  options.allowTestEdit = allowTestEdit;
  options.timeScale = timeScale;
  options.tables = tables;
  options.seed = seed;
  options.log = [](const std::string& line) { std::fprintf(stderr, "[hall] %s\n", line.c_str()); };
  // The handlers are in place before the port line goes out: a caller that stops us as soon as it has
  // read the line must get the clean exit, not the default action of the signal.
  asio::io_context io;
  asio::signal_set signals(io, SIGINT, SIGTERM);
  // The handler runs only inside io.run(), so a signal that comes during start-up is held until
  // then and ends the run at once.
  signals.async_wait([&](std::error_code, int) { io.stop(); });

  devserver::HallServer server(options);
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "bingo-devserver: %s\n", error.c_str());
    return 1;
  }
  std::cout << "hall 127.0.0.1:" << server.Port() << std::endl;

  std::unique_ptr<devserver::ResourceServer> resources;
  if (!webRoot.empty()) {
    devserver::ResourceOptions res;
    if (resPort >= 0) {
      res.port = static_cast<uint16_t>(resPort);
    } else if (auto port = devserver::UrlPort(settings.HostUrl)) {
      res.port = *port;
    } else {
      std::fprintf(stderr, "bingo-devserver: HostUrl has no port for the resource server: %s\n", settings.HostUrl.c_str());
      // The hall server is already running here, so each failure from this point on stops what was
      // started before it returns.
      server.Stop();
      return 1;
    }
    res.webRoot = webRoot;
    res.socialPath = devserver::UrlPath(settings.socialPictureUrl);
    res.timeScale = timeScale;
    res.log = [](const std::string& line) { std::fprintf(stderr, "[res] %s\n", line.c_str()); };
    resources = std::make_unique<devserver::ResourceServer>(std::move(res));
    if (!resources->Start(&error)) {
      std::fprintf(stderr, "bingo-devserver: %s\n", error.c_str());
      server.Stop();
      return 1;
    }
    std::cout << "res 127.0.0.1:" << resources->Port() << std::endl;
  }

  // Declared outside the block because the pending accept refers to it until io.run() returns.
  tcp::acceptor control(io);
  if (controlPort >= 0) {
    // Each step runs only if the one before it succeeded, so the first error is the one reported.
    // The address must be reusable before bind to have any effect on it.
    std::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(controlPort));
    control.open(endpoint.protocol(), ec);
    if (!ec) control.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) control.bind(endpoint, ec);
    if (!ec) control.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      std::fprintf(stderr, "bingo-devserver: control port: %s\n", ec.message().c_str());
      if (resources) resources->Stop();
      server.Stop();
      return 1;
    }
    // The port is read back from the socket, so that --control-port 0 prints the port the system
    // chose.
    std::cout << "control 127.0.0.1:" << control.local_endpoint().port() << std::endl;
    AcceptControl(control, server, resources.get());
  }

  // The stream closes the descriptor it owns, so it is given a duplicate and standard input itself
  // stays open.
  asio::posix::stream_descriptor in(io);
  asio::streambuf inBuffer;
  std::error_code stdinError;
  in.assign(::dup(STDIN_FILENO), stdinError);  // a plain file or /dev/null cannot be watched: no stdin control
  if (!stdinError) ReadStdin(in, inBuffer, server, resources.get());

  // Control lines from both channels run on this thread, one at a time. The pending signal wait
  // keeps the loop going even with no control port and standard input at its end.
  io.run();
  if (resources) resources->Stop();
  server.Stop();
  return 0;
}
