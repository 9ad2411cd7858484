/*
 * Turns one line of control text into a call on the hall server and gives back the answer text.
 * The line is split into words and offered to the resource commands, then to the session commands;
 * what both decline is matched here by verb and word count. Commands that name no connection come
 * first, because the check in the middle of the function demands a valid connection as the second
 * word for whatever follows. A bad argument is answered with an error text before the server is
 * called.
 */
#include "devserver/ControlLine.h"

#include "devserver/HallControlLine.h"
#include "devserver/ResourceControlLine.h"

#include <sstream>
#include <vector>

#include "engine/base/ValueRules.h"

namespace devserver {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The word "last" is passed on as 0. A typed 0 or a negative number is refused, so 0 can reach the
// server by that word alone.
bool Connection(const std::string& text, int* id) {
  if (text == "last") {
    *id = 0;
    return true;
  }
  auto v = engine::ParseInt32(text);
  if (!v || *v < 1) return false;
  *id = *v;
  return true;
}

// Decodes two digits to a byte, the first one high: "4a0F" appends 0x4a and 0x0f. An odd length
// fails at once, but a bad digit fails midway and leaves the earlier bytes in *out, so callers
// must drop the vector on false. Empty text succeeds with no bytes.
bool Hex(const std::string& text, std::vector<uint8_t>* out) {
  if (text.size() % 2 != 0) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return true;
}

std::string Done(bool ok) { return ok ? "ok" : "error: no such connection"; }

}  // namespace

std::string ExecuteControlLine(HallServer& server, std::string_view line, ResourceServer* resources) {
  std::vector<std::string> w = Words(line);
  if (w.empty()) return "error: empty line";
  if (auto answer = ExecuteResourceControlLine(resources, w)) return *answer;
  // The raw line goes along with the words, since splitting has lost the spacing inside free text.
  if (auto answer = ExecuteHallControlLine(server, w, line)) return *answer;
  const std::string& verb = w[0];
  int conn = 0;
  if (verb == "list" && w.size() == 1) {
    std::string out = "connections";
    for (int id : server.Connections()) out += " " + std::to_string(id);
    return out;
  }
  if (verb == "heartbeats" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
    server.SetAnswerHeartbeats(w[1] == "on");
    return "ok";
  }
  if (verb == "refuse" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
    return server.SetRefuseConnections(w[1] == "on") ? "ok" : "error: cannot listen again";
  }
  if (verb == "delay" && w.size() == 2) {
    auto ms = engine::ParseInt32(w[1]);
    if (!ms || *ms < 0) return "error: delay takes milliseconds";
    server.SetReplyDelay(std::chrono::milliseconds(*ms));
    return "ok";
  }
  if (verb == "split" && w.size() == 2) {
    if (w[1] == "whole") server.SetSplitMode(SplitMode::Whole);
    else if (w[1] == "bytes") server.SetSplitMode(SplitMode::SingleBytes);
    else if (w[1] == "random") server.SetSplitMode(SplitMode::RandomPieces);
    else return "error: split takes whole, bytes or random";
    return "ok";
  }
  // The size test must come first, as it guards w[1]. A verb above with the wrong word count also
  // lands here: "delay" alone stops at this line, while "delay 5 6" reads 5 as a connection and
  // ends at the last return.
  if (w.size() < 2 || !Connection(w[1], &conn)) return "error: unknown command or connection: " + std::string(line);
  if (verb == "send" && (w.size() == 3 || w.size() == 4)) {
    auto cmd = engine::ParseInt32(w[2]);
    std::vector<uint8_t> body;
    // The hex word is decoded only when present, so "send last 400" sends a frame with an empty
    // body.
    if (!cmd || (w.size() == 4 && !Hex(w[3], &body))) return "error: send CONN CMD [HEXBODY]";
    bingo::Package pack(*cmd);
    pack.m_Buffer.WriteBuffer(body);
    return Done(server.SendFrame(conn, pack));
  }
  if (verb == "raw" && w.size() == 3) {
    std::vector<uint8_t> bytes;
    if (!Hex(w[2], &bytes)) return "error: raw CONN HEX";
    return Done(server.SendRaw(conn, std::move(bytes)));
  }
  if (verb == "garbage" && w.size() == 3) {
    auto n = engine::ParseInt32(w[2]);
    if (!n || *n < 1 || *n > 65536) return "error: garbage CONN N (1-65536)";
    return Done(server.SendGarbage(conn, static_cast<size_t>(*n)));
  }
  if (w.size() == 2) {
    if (verb == "oversize") return Done(server.SendOversizeHeader(conn));
    if (verb == "cutframe") return Done(server.CloseMidFrame(conn));
    if (verb == "close") return Done(server.CloseConnection(conn));
    if (verb == "reset") return Done(server.ResetConnection(conn));
  }
  return "error: unknown command: " + std::string(line);
}

}  // namespace devserver
