#include "app/recorder/play_recorder.h"

#include <cstdio>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "app/recorder/play_ideas.h"

namespace vornik {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

PlayRecorder::PlayRecorder(Engine& engine, uint32_t seed) : engine_(engine), seed_(seed) {
  ideasLine_ = IdeasLineOfGame();
  engine_.input.SetObserver([this](const Input::RawEvent& e) { Observe(e); });
}

PlayRecorder::~PlayRecorder() { engine_.input.SetObserver({}); }

void PlayRecorder::Observe(const Input::RawEvent& e) {
  const long long frame = engine_.time.frameCount() + 1;
  if (e.kind != Input::RawEvent::Kind::CancelAll) {
    fingers_.insert(e.fingerId);
    events_.push_back({frame, e});
    return;
  }
  // Cancelling every finger the input knows is cancelling each of them.
  for (int f : fingers_) events_.push_back({frame, {Input::RawEvent::Kind::Cancel, f, {}}});
}

void PlayRecorder::AfterFrame(double length) { lengths_.push_back(length); }

std::string PlayRecorder::Script(const std::string& comment) const {
  std::ostringstream out;
  std::istringstream lines(comment);
  for (std::string line; std::getline(lines, line);) out << "# " << line << '\n';
  out << "seed " << seed_ << '\n';
  out << ideasLine_;
  char text[160];
  for (size_t i = 0; i < lengths_.size(); ++i)
    if (lengths_[i] != kFrame) {
      std::snprintf(text, sizeof text, "frame %zu %.17g\n", i + 1, lengths_[i]);
      out << text;
    }
  // An event fed before frame n is given a time that the runner feeds in frame n and
  // in no earlier one: it feeds, before each frame, what is due by the frame's end
  // plus half of 1/60 s. With frames of 1/60 s that is the frame's end itself.
  std::vector<double> ends(lengths_.size() + 1, 0);
  for (size_t i = 0; i < lengths_.size(); ++i) ends[i + 1] = ends[i] + lengths_[i];
  for (const Event& e : events_) {
    if (e.frame > static_cast<long long>(lengths_.size())) break;  // fed, but never played
    const double length = lengths_[static_cast<size_t>(e.frame - 1)];
    const double at = ends[static_cast<size_t>(e.frame)] + kFrame / 2 - length / 2;
    const std::string finger = e.raw.fingerId ? " " + std::to_string(e.raw.fingerId) : "";
    switch (e.raw.kind) {
      case Input::RawEvent::Kind::Down:
      case Input::RawEvent::Kind::Move:
        std::snprintf(text, sizeof text, "at %.9f %s %.9g %.9g%s\n", at,
                      e.raw.kind == Input::RawEvent::Kind::Down ? "down" : "move", e.raw.position.x, e.raw.position.y,
                      finger.c_str());
        break;
      case Input::RawEvent::Kind::Up: std::snprintf(text, sizeof text, "at %.9f up%s\n", at, finger.c_str()); break;
      case Input::RawEvent::Kind::Cancel:
      case Input::RawEvent::Kind::CancelAll:
        std::snprintf(text, sizeof text, "at %.9f cancel%s\n", at, finger.c_str());
        break;
    }
    out << text;
  }
  return out.str();
}

Status PlayRecorder::Write(const std::filesystem::path& file, const std::string& comment) const {
  const std::string text = Script(comment);
  return WriteOutputFile(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vornik
