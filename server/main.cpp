// chroma_volley_server: the game backend as a network service on one SQLite database.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "server/data_folder.h"
#include "server/game_service.h"
#include "server/http_server.h"

namespace {

void Usage() {
  std::fprintf(
      stderr,
      "usage: chroma_volley_server [--listen HOST:PORT] [--database FILE] [--title ID]\n"
      "                            [--cert FILE --key FILE] [--threads N] [--readers N]\n"
      "                            [--rate-window SECONDS] [--player-logins N] [--address-logins N]\n"
      "                            [--player-writes N] [--address-writes N] [--session-seconds N]\n"
      "  --listen    address to serve on (127.0.0.1:8640); port 0 takes a free port\n"
      "  --database  the SQLite file ($XDG_DATA_HOME/chroma-volley-server/backend.sqlite)\n"
      "  --title     the one title whose players may log in (any when unset)\n"
      "  --cert/--key  serve TLS with this certificate and private key (PEM)\n"
      "  rate limits count calls per window; 0 turns one off\n");
}

std::optional<long long> Number(const char* text, long long low, long long high) {
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  server::HttpServerOptions options;
  server::GameServiceOptions serviceOptions;
  serviceOptions.readers = 4;
  std::string database;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    auto count = [&](std::size_t& out) {
      std::optional<long long> n = hasValue ? Number(argv[++i], 0, 100'000'000) : std::nullopt;
      if (n) out = static_cast<std::size_t>(*n);
      return n.has_value();
    };
    bool ok = true;
    if (arg == "--listen" && hasValue) {
      std::string listen = argv[++i];
      std::size_t colon = listen.rfind(':');
      std::optional<long long> port =
          colon == std::string::npos ? std::nullopt : Number(listen.c_str() + colon + 1, 0, 65535);
      ok = port.has_value() && colon > 0;
      if (ok) {
        options.host = listen.substr(0, colon);
        if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']') {
          options.host = options.host.substr(1, options.host.size() - 2);
        }
        options.port = static_cast<int>(*port);
      }
    } else if (arg == "--database" && hasValue) {
      database = argv[++i];
    } else if (arg == "--title" && hasValue) {
      options.titleId = argv[++i];
    } else if (arg == "--cert" && hasValue) {
      options.certificateFile = argv[++i];
    } else if (arg == "--key" && hasValue) {
      options.keyFile = argv[++i];
    } else if (arg == "--threads") {
      ok = count(options.threads) && options.threads > 0 && options.threads <= 1024;
    } else if (arg == "--readers") {
      ok = count(serviceOptions.readers) && serviceOptions.readers <= 64;
    } else if (arg == "--rate-window") {
      std::size_t seconds = 0;
      ok = count(seconds) && seconds > 0;
      options.rateWindow = std::chrono::seconds(seconds);
    } else if (arg == "--player-logins") {
      ok = count(options.loginsPerPlayer);
    } else if (arg == "--address-logins") {
      ok = count(options.loginsPerAddress);
    } else if (arg == "--player-writes") {
      ok = count(options.writesPerPlayer);
    } else if (arg == "--address-writes") {
      ok = count(options.writesPerAddress);
    } else if (arg == "--session-seconds") {
      std::size_t seconds = 0;
      ok = count(seconds) && seconds > 0;
      serviceOptions.sessionLifetime = std::chrono::seconds(seconds);
    } else {
      Usage();
      return arg == "--help" ? 0 : 2;
    }
    if (!ok) {
      std::fprintf(stderr, "chroma_volley_server: bad value for %s\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  if (options.certificateFile.empty() != options.keyFile.empty()) {
    std::fprintf(stderr, "chroma_volley_server: --cert and --key go together\n");
    return 2;
  }

  // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread leaves them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  if (database.empty()) database = PrivateDatabasePath("chroma-volley-server");
  auto opened = server::GameService::Open(database, server::Clock::System(), serviceOptions);
  if (!opened) {
    std::fprintf(stderr, "chroma_volley_server: %s: %s\n", opened.Error().name.c_str(),
                 opened.Error().message.c_str());
    return 1;
  }
  std::unique_ptr<server::GameService> service = std::move(opened).Value();
  server::HttpServer http(*service, options);
  server::Result<int> port = http.Bind();
  if (!port) {
    std::fprintf(stderr, "chroma_volley_server: %s\n", port.Error().message.c_str());
    return 1;
  }
  const bool tls = !options.certificateFile.empty();
  std::printf("chroma_volley_server: listening on %s://%s:%d\n", tls ? "https" : "http", options.host.c_str(),
              port.Value());
  std::fflush(stdout);

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "chroma_volley_server: %s, finishing the requests in flight\n",
                 signal == SIGINT ? "interrupted" : "terminated");
    http.Stop();
  });
  http.Run();
  // Run may also end by itself (a failed listen); the stopper then gets the signal it waits for.
  ::kill(::getpid(), SIGTERM);
  stopper.join();
  service.reset();
  std::fprintf(stderr, "chroma_volley_server: stopped\n");
  return 0;
}
