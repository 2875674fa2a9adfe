// A tiny program on the host, for end-to-end checks of both backends.
//
// It logs every event into events.log and obeys a few script verbs of its own:
//   fill RRGGBB      paints the picture in one colour with a grey diagonal, then Invalidate
//   pattern          paints a picture in which every pixel differs from its neighbours
//   tone HZ          SetTone(HZ)
//   sleep MS         SleepMs(MS)
//   spin MS          SleepMs(10) and PollEvent in a loop for MS of the host's clock, then logs
//   "spun" text X Y C F T   LogText pointer 0|1      SetPointerVisible time             logs NowMs,
//   TimeOfDayMs and MousePresent exit CODE        host::Exit(CODE)
// Without a script (the real window) it runs the idle loop of a game: SleepMs(10) and PollEvent,
// with the pointer shown and a tone of argv[2] hertz, until the window is closed or argv[1] seconds
// have passed, printing each event.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"

namespace {

void Log(const std::string& line) {
  if (host::IsHeadless()) {
    host::LogLine("events.log", line);
  } else {
    std::printf("%llu %s\n", static_cast<unsigned long long>(host::NowMs()), line.c_str());
    std::fflush(stdout);
  }
}

void Fill(uint32_t colour) {
  uint32_t* pixels = host::Framebuffer();
  for (int y = 0; y < host::kScreenHeight; ++y) {
    for (int x = 0; x < host::kScreenWidth; ++x) {
      pixels[y * host::kScreenWidth + x] = x == y ? 0x808080u : colour;
    }
  }
  host::Invalidate();
}

void Pattern() {
  uint32_t* pixels = host::Framebuffer();
  for (int y = 0; y < host::kScreenHeight; ++y) {
    for (int x = 0; x < host::kScreenWidth; ++x) {
      pixels[y * host::kScreenWidth + x] = (static_cast<uint32_t>(x & 0xFF) << 16) |
                                           (static_cast<uint32_t>(y & 0xFF) << 8) |
                                           static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
    }
  }
  host::Invalidate();
}

void Spin(uint64_t ms);

void Describe(const host::Event& event) {
  char line[200];
  switch (event.type) {
    case host::EventType::Key:
      std::snprintf(line, sizeof line, "key %d %d %d", event.ch, event.scan, event.mods);
      break;
    case host::EventType::MouseMove:
      std::snprintf(line, sizeof line, "move %d %d", event.x, event.y);
      break;
    case host::EventType::MouseDown:
    case host::EventType::MouseUp:
      std::snprintf(line, sizeof line, "%s %d %d %d",
                    event.type == host::EventType::MouseDown ? "down" : "up", event.x, event.y,
                    static_cast<int>(event.button));
      break;
    case host::EventType::Close:
      std::snprintf(line, sizeof line, "close");
      break;
    case host::EventType::Command:
      std::snprintf(line, sizeof line, "command %s [%s]", event.verb.c_str(),
                    event.argument.c_str());
      break;
  }
  Log(line);
}

void Obey(const host::Event& event) {
  const std::string& arg = event.argument;
  if (event.verb == "fill") {
    Fill(static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 16)));
  } else if (event.verb == "pattern") {
    Pattern();
  } else if (event.verb == "tone") {
    host::SetTone(static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)));
  } else if (event.verb == "sleep") {
    host::SleepMs(static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)));
  } else if (event.verb == "spin") {
    Spin(std::strtoull(arg.c_str(), nullptr, 10));
  } else if (event.verb == "text") {
    int x = 0;
    int y = 0;
    int colour = 0;
    char font[16] = {};
    int consumed = 0;
    if (std::sscanf(arg.c_str(), "%d %d %d %15s %n", &x, &y, &colour, font, &consumed) >= 4) {
      host::LogText(x, y, colour, font, arg.substr(static_cast<size_t>(consumed)));
    }
  } else if (event.verb == "pointer") {
    host::SetPointerVisible(arg == "1");
  } else if (event.verb == "time") {
    Log("now " + std::to_string(host::NowMs()) + " day " + std::to_string(host::TimeOfDayMs()) +
        " mouse " + (host::MousePresent() ? "1" : "0"));
  } else if (event.verb == "exit") {
    host::Exit(std::atoi(arg.c_str()));
  } else if (event.verb == "quit") {
    std::exit(std::atoi(arg.c_str()));
  }
}

void Handle(const host::Event& event) {
  Describe(event);
  if (event.type == host::EventType::Command) Obey(event);
  if (event.type == host::EventType::Close) host::Exit(0);
}

void Spin(uint64_t ms) {
  uint64_t end = host::NowMs() + ms;
  while (host::NowMs() < end) {
    host::SleepMs(10);
    host::Event event;
    if (host::PollEvent(event)) Handle(event);
  }
  Log("spun");
}

}  // namespace

int main(int argc, char** argv) {
  host::Options options;
  options.title = "host_probe";
  options.extraVerbs = {"fill", "pattern", "tone", "sleep", "spin",
                        "text", "pointer", "time", "exit",  "quit"};
  options.logFiles = {"events.log"};
  host::Init(host::ReadEnvironment(options));
  if (!host::IsHeadless()) {
    uint64_t seconds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10;
    Pattern();
    host::SetPointerVisible(true);
    host::SetTone(argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 0);
    while (host::NowMs() < seconds * 1000) {
      host::SleepMs(10);
      host::Event event;
      while (host::PollEvent(event)) {
        Describe(event);
        if (event.type == host::EventType::Close) host::Exit(0);
      }
    }
    host::Exit(0);
  }
  for (;;) {
    host::Event event;
    if (host::WaitEvent(event, UINT64_MAX)) Handle(event);
  }
}
