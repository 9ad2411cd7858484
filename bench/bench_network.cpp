// Hall connection benchmarks. HallDecode: one byte stream of a realistic hall message mix, cut at
// random points, through assembly, unscrambling, Package and every field's reader, against an
// unchecked pointer decoder of the same fields. IdleCpu: the client's CPU time per wall second while
// connected to a bingo-devserver process with heartbeats, and after that server reset the link.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "devserver/AccountRecord.h"
#include "engine/base/Log.h"
#include "network/CryptologyHelper.h"
#include "network/FrameAssembler.h"
#include "network/NetBase.h"
#include "network/NetEventHandler.h"
#include "network/Package.h"

extern char** environ;

namespace {

using bingo::Package;
using bingo::PackCommand;
using Bytes = std::vector<uint8_t>;
// MakeStream scrambles with this key and both decoders undo it with the same one, so a change here
// stays consistent across the file.
constexpr uint8_t kKey = 0xA7;

struct Stream {
  Bytes bytes;
  // Sizes of the successive cuts of bytes, in order. They add up to bytes.size(), so a reader that
  // advances by each piece ends exactly at the end of the stream.
  std::vector<size_t> pieces;
  size_t messages = 0;
};

// The generator's seed is fixed, so repeated runs cut the stream at the same points and their
// figures can be compared.
Stream MakeStream() {
  std::mt19937 rng(7);
  devserver::Account account;
  account.pid = 10042;
  account.name = "Player With A Name";
  account.firstLoginTime = "2026-12-29 10:00:00";
  for (int16_t i = 1; i <= 12; ++i) account.items.emplace_back(i, static_cast<int16_t>(i * 3));
  for (int16_t g = 1; g <= 8; ++g) account.pictures.push_back({g, static_cast<uint8_t>(g), static_cast<int16_t>(g * 10)});
  Stream s;
  auto add = [&](const Package& p) {
    // Scrambling works on this local copy of the finished message, after all its fields are
    // written.
    Bytes f = p.GetBuffer();
    bingo::CryptologyHelper::Scramble(f, kKey);
    s.bytes.insert(s.bytes.end(), f.begin(), f.end());
    ++s.messages;
  };
  // Each round adds six heartbeats and four larger replies, so 200 rounds give 2,000 messages.
  for (int round = 0; round < 200; ++round) {
    for (int h = 0; h < 6; ++h) add(Package(PackCommand::SC_Heart));
    Package login(PackCommand::SC_Login_Ret);
    devserver::WriteAccountRecord(login, account, "127.0.0.1", 47001);
    add(login);
    Package puzzle(PackCommand::SC_Puzzle_Ret);
    devserver::WritePuzzleReply(puzzle, account);
    add(puzzle);
    Package ads(PackCommand::SC_GetAdsSource_Ret);
    devserver::WriteAdsSourceReply(ads, account);
    add(ads);
    Package error(PackCommand::SC_Error_Ret);
    error.Write(std::string("Not enough tickets for this card count, round ") + std::to_string(round));
    add(error);
  }
  // Cuts ignore message borders: a piece may end inside a header or hold several messages. The
  // last piece is clipped to what is left, so with 300 bytes remaining a draw of 1,400 becomes
  // 300.
  for (size_t at = 0; at < s.bytes.size();) {
    size_t n = std::min<size_t>(std::uniform_int_distribution<size_t>(1, 1400)(rng), s.bytes.size() - at);
    s.pieces.push_back(n);
    at += n;
  }
  return s;
}

// Built on the first call and then shared. Both decode benchmarks call it before their timed loop,
// so they read identical bytes and building the stream is not measured.
const Stream& TheStream() {
  static Stream s = MakeStream();
  return s;
}

// Every field of the mix, through the codec.
int64_t ReadOurs(Package& p) {
  int64_t sum = 0;
  switch (p.msgid) {
    case PackCommand::SC_Heart:
      return 1;
    case PackCommand::SC_Login_Ret: {
      sum += p.ReadLong();
      sum += static_cast<int64_t>(p.ReadString().size());
      sum += p.ReadShort() + p.ReadInt() + p.ReadShort() + p.ReadInt() + p.ReadInt() + p.ReadInt() + p.ReadUShort();
      int n = p.ReadUShort();
      for (int i = 0; i < n; ++i) sum += p.ReadShort() + p.ReadShort();
      sum += static_cast<int64_t>(p.ReadString().size());
      for (int i = 0; i < 8; ++i) sum += p.ReadInt();
      sum += static_cast<int64_t>(p.ReadString().size());
      sum += p.ReadByte() + p.ReadInt() + p.ReadShort();
      sum += static_cast<int64_t>(p.ReadString().size());
      sum += p.ReadUShort();
      // A byte of 1 announces an optional block: five shorts, a float and four counted lists. With
      // another value the reader goes straight on to the fields after the block.
      if (p.ReadByte() == 1) {
        for (int i = 0; i < 5; ++i) sum += p.ReadShort();
        sum += static_cast<int64_t>(p.ReadFloat());
        for (int list = 0; list < 4; ++list) {
          int c = p.ReadShort();
          // Fields per entry: lists 0 and 1 hold one short, list 2 a short followed by an int,
          // list 3 three shorts.
          int width = list == 2 ? 2 : list == 3 ? 3 : 1;
          for (int i = 0; i < c; ++i)
            for (int w = 0; w < width; ++w) sum += (list == 2 && w == 1) ? p.ReadInt() : p.ReadShort();
        }
      }
      sum += static_cast<int64_t>(p.ReadFloat());
      sum += p.ReadShort() + p.ReadShort() + p.ReadInt();
      sum += static_cast<int64_t>(p.ReadString().size());
      sum += p.ReadShort() + p.ReadShort();
      return sum;
    }
    case PackCommand::SC_Puzzle_Ret: {
      int n = p.ReadInt();
      for (int i = 0; i < n; ++i) sum += p.ReadShort() + p.ReadByte() + p.ReadByte() + p.ReadShort();
      return sum;
    }
    case PackCommand::SC_GetAdsSource_Ret:
      for (int i = 0; i < 16; ++i) sum += p.ReadShort();
      return sum;
    case PackCommand::SC_Error_Ret:
      return static_cast<int64_t>(p.ReadString().size());
    default:
      return 0;
  }
}

void BM_HallDecode_Ours(benchmark::State& state) {
  const Stream& s = TheStream();
  int64_t check = 0;
  for (auto _ : state) {
    // A new assembler for each pass, so no partial frame is carried from one pass into the next.
    bingo::FrameAssembler cache;
    std::span<uint8_t> frame;
    size_t at = 0;
    for (size_t piece : s.pieces) {
      cache.Feed(std::span<const uint8_t>(s.bytes.data() + at, piece));
      at += piece;
      // One piece can complete several frames, so the assembler is drained before the next Feed. A
      // partial frame ends the loop and is finished by later pieces.
      while (cache.Next(frame) == bingo::FrameAssembler::Result::Frame) {
        // Unscrambles in place, and has to come before the Package is built from the frame.
        bingo::CryptologyHelper::Scramble(frame, kKey);
        auto pack = std::make_shared<Package>(frame, static_cast<int>(frame.size()));
        check += ReadOurs(*pack);
      }
    }
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.messages));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_HallDecode_Ours);

// The reference: no bounds, no allocation per message, raw big-endian loads.
struct Cursor {
  // There is no end pointer: the caller must hand over a complete, well-formed message, since a
  // wrong count or length would read past it.
  const uint8_t* p;
  // Bytes are widened to unsigned before shifting, so a high first byte cannot overflow a signed
  // int. Bytes 00 00 00 65 (hex) give 101.
  int32_t I32() { int32_t v = static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]); p += 4; return v; }
  int16_t I16() { int16_t v = static_cast<int16_t>(p[0] << 8 | p[1]); p += 2; return v; }
  uint16_t U16() { uint16_t v = static_cast<uint16_t>(p[0] << 8 | p[1]); p += 2; return v; }
  uint8_t U8() { return *p++; }
  // The low half goes through uint32_t, because sign extension would fill the upper 32 bits and
  // spoil the OR. Bytes 00 00 00 01 FF FF FF FF give 8589934591.
  int64_t I64() { int64_t hi = static_cast<uint32_t>(I32()); int64_t lo = static_cast<uint32_t>(I32()); return hi << 32 | lo; }
  // Unlike the integers, the eight bytes are taken in the machine's own order. The memcpy also
  // copes with an unaligned address.
  double F64() { double d; std::memcpy(&d, p, 8); p += 8; return d; }
  // Skips the text and returns its length in bytes, to match ReadString().size(). The bytes 00 03
  // followed by "abc" return 3 and move the cursor on by 5.
  size_t Str() { size_t n = U16(); p += n; return n; }
};

// Must read the same layouts as ReadOurs: a field added to one needs adding to the other, or the
// two benchmarks measure different work. The cursor is a copy, so the caller steps to the next
// frame by its length, not by what was read here.
int64_t ReadReference(int32_t cmd, Cursor c) {
  int64_t sum = 0;
  switch (cmd) {
    case 4:
      return 1;
    case 101: {
      sum += c.I64();
      sum += static_cast<int64_t>(c.Str());
      sum += c.I16() + c.I32() + c.I16() + c.I32() + c.I32() + c.I32() + c.U16();
      int n = c.U16();
      for (int i = 0; i < n; ++i) sum += c.I16() + c.I16();
      sum += static_cast<int64_t>(c.Str());
      for (int i = 0; i < 8; ++i) sum += c.I32();
      sum += static_cast<int64_t>(c.Str());
      sum += c.U8() + c.I32() + c.I16();
      sum += static_cast<int64_t>(c.Str());
      sum += c.U16();
      if (c.U8() == 1) {
        for (int i = 0; i < 5; ++i) sum += c.I16();
        sum += static_cast<int64_t>(c.F64());
        for (int list = 0; list < 4; ++list) {
          int k = c.I16();
          int width = list == 2 ? 2 : list == 3 ? 3 : 1;
          for (int i = 0; i < k; ++i)
            for (int w = 0; w < width; ++w) sum += (list == 2 && w == 1) ? c.I32() : c.I16();
        }
      }
      sum += static_cast<int64_t>(c.F64());
      sum += c.I16() + c.I16() + c.I32();
      sum += static_cast<int64_t>(c.Str());
      sum += c.I16() + c.I16();
      return sum;
    }
    case 115: {
      int n = c.I32();
      for (int i = 0; i < n; ++i) sum += c.I16() + c.U8() + c.U8() + c.I16();
      return sum;
    }
    case 270:
      for (int i = 0; i < 16; ++i) sum += c.I16();
      return sum;
    case 400:
      return static_cast<int64_t>(c.Str());
    default:
      return 0;
  }
}

void BM_HallDecode_Reference(benchmark::State& state) {
  const Stream& s = TheStream();
  int64_t check = 0;
  // The copy into this buffer is unchecked, so an unfinished frame plus the next piece of up to
  // 1,400 bytes has to fit in 8,192.
  Bytes cache(8192);
  for (auto _ : state) {
    size_t length = 0, at = 0;
    for (size_t piece : s.pieces) {
      std::memcpy(cache.data() + length, s.bytes.data() + at, piece);
      length += piece;
      at += piece;
      size_t start = 0;
      // The length sits in the first four bytes, so nothing can be decided with fewer.
      while (length - start >= 4) {
        uint8_t* f = cache.data() + start;
        // The length is little-endian, unlike the fields, and leaves out the four header bytes.
        // The top two bits of the third byte are masked off as not part of it. Bytes 2C 01 00
        // (hex) mean 300, so the whole frame is 304 bytes.
        size_t n = (static_cast<size_t>(f[0]) | static_cast<size_t>(f[1]) << 8 | static_cast<size_t>(f[2] & 0x3F) << 16) + 4;
        if (length - start < n) break;
        // Only bytes 4 to 53 are scrambled, at most 50 after the header. A 20-byte frame is undone
        // from 4 to 19, a 304-byte frame from 4 to 53.
        size_t end = n < 54 ? n : 54;
        for (size_t i = 4; i < end; ++i) f[i] ^= kKey;
        Cursor c{f + 4};
        int32_t cmd = c.I32();
        check += ReadReference(cmd, c);
        start += n;
      }
      // Moves the unfinished tail to the front, where the next piece is appended to it. The two
      // ranges may overlap, hence memmove.
      std::memmove(cache.data(), cache.data() + start, length - start);
      length -= start;
    }
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.messages));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_HallDecode_Reference);

// --- idle cost against a devserver process ---------------------------------------------------------

struct DevServerProcess {
  // Stays at -1 until a spawn, which tells the destructor that there is no child to stop.
  pid_t pid = -1;
  FILE* out = nullptr;
  FILE* in = nullptr;
  int port = 0;

  // Connects the child's standard input and output to two pipes, then blocks until it prints its
  // first line, which carries the port. A false return can leave things half set up; the
  // destructor handles whatever pid and streams were set.
  bool Start() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string exe = std::string(BINGO_BINARY_DIR) + "/tools/devserver/bingo-devserver";
    char* argv[] = {exe.data(), const_cast<char*>("--hall-port"), const_cast<char*>("0"), nullptr};
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. If it kept the write end, a child that died before
    // printing would leave fgets waiting instead of reaching end of file.
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0) return false;
    in = fdopen(toChild[1], "w");
    out = fdopen(fromChild[0], "r");
    char line[128] = {};
    if (!fgets(line, sizeof line, out)) return false;
    return std::sscanf(line, "hall 127.0.0.1:%d", &port) == 1;
  }
  // Waits for one line of answer, so the server must reply to each command or this blocks.
  void Command(const char* line) {
    std::fprintf(in, "%s\n", line);
    // A stream on a pipe is fully buffered; without the flush the command would stay here while
    // fgets waits for its answer.
    std::fflush(in);
    char answer[128];
    (void)fgets(answer, sizeof answer, out);
  }
  ~DevServerProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (in) fclose(in);
    if (out) fclose(out);
  }
};

// Counts the CPU time of all threads in this process, so background threads are included and the
// server, a separate process, is not.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The client's side of an idle hall link: frames at 30 per second, one dispatch per frame, a
// heartbeat every 2 s, as the hall connection runs it.
void IdleCpu(benchmark::State& state, bool resetFirst) {
  engine::Log::SetStderr(false);
  DevServerProcess server;
  if (!server.Start()) {
    state.SkipWithError("cannot start bingo-devserver (build it in this build folder)");
    return;
  }
  bingo::NetEventHandler::ResetForTests();
  // Empty handlers, so dispatching these two ids adds no work of a handler's own to the figure.
  for (int c : {4, 1000}) bingo::NetEventHandler::AddNetEvent(c, bingo::PackageEventHandler{{nullptr, "Idle"}, [](const auto&) {}});
  auto net = std::make_unique<bingo::NetBase>();
  net->ConnectServer("127.0.0.1", server.port);
  auto frameLoop = [&](double seconds) {
    using clock = std::chrono::steady_clock;
    // lastHeart restarts with each call, so the short warm-up runs send no heartbeat, and a
    // 10-second run sends about four.
    auto start = clock::now(), next = start, lastHeart = start;
    while (clock::now() - start < std::chrono::duration<double>(seconds)) {
      net->UpdatePackage();
      if (clock::now() - lastHeart >= std::chrono::seconds(2)) {
        net->SendPacket(Package(PackCommand::SC_Heart));
        lastHeart = clock::now();
      }
      // The deadline advances from the previous deadline, not from the current time, so a late
      // frame is made up and the rate stays near 30 per second.
      next += std::chrono::microseconds(33333);
      std::this_thread::sleep_until(next);
    }
  };
  // Runs before measuring, to keep the cost of setting up the link out of the figure.
  frameLoop(0.5);
  if (resetFirst) {
    server.Command("reset last");
    frameLoop(0.3);
  }
  const double seconds = static_cast<double>(state.range(0));
  for (auto _ : state) {
    auto wallStart = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    frameLoop(seconds);
    double cpu = ProcessCpuSeconds() - cpuStart;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.SetIterationTime(wall);
    // The real result; the reported time is just the wall time. For example, 0.05 s of CPU over 10
    // s gives 0.005.
    state.counters["cpu_per_wall_second"] = cpu / wall;
  }
  // Ends the link while the server is still running; its process is stopped when this function
  // returns.
  net->Destory();
  bingo::NetEventHandler::ResetForTests();
}

void BM_IdleCpu_Connected(benchmark::State& state) { IdleCpu(state, false); }
void BM_IdleCpu_AfterReset(benchmark::State& state) { IdleCpu(state, true); }
// Arg is the length in seconds. One fixed iteration keeps the library from repeating the 10-second
// run to collect more samples.
BENCHMARK(BM_IdleCpu_Connected)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleCpu_AfterReset)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
