// Timed sequences: start runs to the first wait, the four kinds of wait, stopping
// (also from inside), and ending with the owner.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace vornik {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Steps : public Component {
 public:
  std::vector<std::string> log;
  SequenceHandle handle;
  WaitForSeconds half{0.5f};

  Sequence GameTimeWaits() {
    log.push_back("begin");
    co_await half;
    log.push_back("after 0.5");
    co_await half;  // the same wait object, reused
    log.push_back("after 1.0");
  }
  Sequence Frames(int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back("frame " + std::to_string(i));
      co_await WaitForFrame{};
    }
  }
  Sequence RealTime() {
    co_await WaitForSecondsRealtime(0.25f);
    log.push_back("real 0.25");
  }
  Sequence Physics() {
    co_await WaitForFixedUpdate{};
    log.push_back("after step at " + std::to_string(static_cast<int>(time().fixedTime() * 100 + 0.5)));
  }
  // Stops itself through its own handle from a call it makes: it runs on to its next
  // wait and never resumes.
  Sequence StopsItself() {
    log.push_back("one");
    co_await WaitForFrame{};
    StopSequence(handle);
    log.push_back("still in the current run");
    co_await WaitForFrame{};
    log.push_back("never");
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  Steps* steps = nullptr;
  Engine engine;
  void SetUp() override { steps = engine.world.CreateObject("o")->AddComponent<Steps>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
};

/// Sequences that log their name at every resume: A and C every frame, B every three
/// frames, and D, which A starts on its second resume.
class Order : public Component {
 public:
  std::vector<std::string> log;
  WaitForSeconds threeFrames{0.05f};
  Sequence Every(std::string name, bool slow) {
    for (int run = 0;; ++run) {
      log.push_back(name);
      if (name == "A" && run == 2) StartSequence(Every("D", false));
      if (slow) co_await threeFrames;
      else co_await WaitForFrame{};
    }
  }
};

// Sequences due in the same frame resume in the order of the waiting list, in which a
// wait takes its place when it begins: a sequence that is not due keeps its place among
// those that resume around it, and one started inside another suspends before it.
TEST_F(SequenceTest, SequencesDueTogetherResumeInTheOrderTheirWaitsBegan) {
  Order* o = engine.world.CreateObject("order")->AddComponent<Order>();
  o->StartSequence(o->Every("A", false));
  o->StartSequence(o->Every("B", true));
  o->StartSequence(o->Every("C", false));
  const std::vector<std::vector<std::string>> expected = {
      {"A", "C"}, {"A", "D", "C"}, {"D", "A", "B", "C"}, {"D", "A", "C"}, {"D", "A", "C"}, {"D", "A", "B", "C"}};
  for (size_t f = 0; f < expected.size(); ++f) {
    o->log.clear();
    Frames(1);
    EXPECT_EQ(o->log, expected[f]) << "frame " << f + 1;
  }
}

TEST_F(SequenceTest, StartRunsToTheFirstWaitInsideTheStartingCall) {
  SequenceHandle h = steps->StartSequence(steps->GameTimeWaits());
  EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(h.IsRunning());
  Frames(29);
  EXPECT_EQ(steps->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(steps->log.back(), "after 0.5");
  Frames(30);
  EXPECT_EQ(steps->log.back(), "after 1.0");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, TimeScaleZeroHoldsGameTimeWaitsButNotFrameOrRealTimeWaits) {
  engine.time.SetTimeScale(0);
  steps->StartSequence(steps->GameTimeWaits());
  steps->StartSequence(steps->Frames(3));
  steps->StartSequence(steps->RealTime());
  steps->StartSequence(steps->Physics());
  Frames(120);
  auto has = [&](const std::string& s) {
    return std::find(steps->log.begin(), steps->log.end(), s) != steps->log.end();
  };
  EXPECT_FALSE(has("after 0.5"));
  EXPECT_TRUE(has("frame 2"));
  EXPECT_TRUE(has("real 0.25"));
  EXPECT_FALSE(has("after step at 2")) << "no physics step at time scale 0";
  engine.time.SetTimeScale(1);
  Frames(30);
  EXPECT_TRUE(has("after 0.5"));
  EXPECT_TRUE(has("after step at 2"));
}

TEST_F(SequenceTest, FrameWaitsEndOncePerFrame) {
  steps->StartSequence(steps->Frames(3));
  EXPECT_EQ(steps->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(steps->log.size(), 2u);
  Frames(1);
  EXPECT_EQ(steps->log.size(), 3u);
}

TEST_F(SequenceTest, StoppingFromOutsideAndFromInside) {
  SequenceHandle outside = steps->StartSequence(steps->Frames(100));
  Frames(2);
  steps->StopSequence(outside);
  size_t before = steps->log.size();
  Frames(5);
  EXPECT_EQ(steps->log.size(), before);
  EXPECT_FALSE(outside.IsRunning());

  steps->log.clear();
  steps->handle = steps->StartSequence(steps->StopsItself());
  SequenceHandle observer = steps->handle;
  Frames(5);
  EXPECT_EQ(steps->log, (std::vector<std::string>{"one", "still in the current run"}));
  EXPECT_FALSE(observer.IsRunning());
  EXPECT_EQ(engine.sequences.waitingCount(), 0u) << "the stopped frame was freed";
}

TEST_F(SequenceTest, SequencesEndWithTheirObject) {
  SequenceHandle h = steps->StartSequence(steps->Frames(100));
  Frames(1);
  Destroy(&steps->gameObject());
  EXPECT_FALSE(h.IsRunning()) << "stopped as soon as the object is destroyed";
  Frames(3);
  EXPECT_EQ(engine.sequences.waitingCount(), 0u);
}

class StartsInUpdate : public Component {
 public:
  std::vector<long long> frames;
  void Update() override {
    if (frames.empty()) StartSequence(Run());
  }
  Sequence Run() {
    frames.push_back(time().frameCount());
    co_await WaitForFrame{};
    frames.push_back(time().frameCount());
    co_await WaitForSeconds(0);
    frames.push_back(time().frameCount());
  }
};

TEST_F(SequenceTest, AWaitBegunInUpdateEndsInALaterFrame) {
  auto* c = engine.world.CreateObject("u")->AddComponent<StartsInUpdate>();
  Frames(4);
  EXPECT_EQ(c->frames, (std::vector<long long>{1, 2, 3}));
}

class StepWaiter : public Component {
 public:
  std::vector<int> steps;  // physics steps seen when each wait ended
  int step = 0;
  void FixedUpdate() override {
    ++step;
    if (step == 1) StartSequence(Run());
  }
  Sequence Run() {
    for (int i = 0; i < 3; ++i) {
      co_await WaitForFixedUpdate{};
      steps.push_back(step);
    }
  }
};

TEST_F(SequenceTest, EachPhysicsStepWaitLastsOneStep) {
  auto* c = engine.world.CreateObject("s")->AddComponent<StepWaiter>();
  Frames(10);
  // Begun in FixedUpdate of step 1: ends after steps 1, 2 and 3, one each.
  EXPECT_EQ(c->steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(SequenceTest, PhysicsStepWaitsResumeAfterTheStep) {
  steps->StartSequence(steps->Physics());
  Frames(1);  // 1/60 s: no step of 0.02 s fits yet
  EXPECT_TRUE(steps->log.empty());
  Frames(1);
  EXPECT_EQ(steps->log, (std::vector<std::string>{"after step at 2"}));
}

}  // namespace
}  // namespace vornik
