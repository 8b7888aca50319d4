/*
 * Computes a clip's samples from its definition, as one channel of floats. Synthesize sizes a
 * zeroed buffer from the length, lets the function for the clip's kind fill it, scales the peak to
 * the clip's volume and then shapes the ends. The single sounds are built sample by sample from
 * decaying sines and, in many, filtered noise; Music mixes notes from Voice and Drum into the
 * buffer instead. Randomness comes from generators seeded by the clip, so a definition gives the
 * same sound on each run.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/core/vector.h"

namespace vornik {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A xorshift generator whose sequence depends on the seed alone. The multiply and add spread
// neighbouring seeds such as 1 and 2 over the 32 bits, and the unsigned cast lets negative seeds
// wrap.
class Noise {
 public:
  explicit Noise(int seed) : s_(static_cast<uint32_t>(seed) * 747796405u + 2891336453u) {}
  float Next() {  // white noise in [-1, 1]
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The low 24 bits, which a float holds exactly, are divided by half their range and shifted
    // down by one.
    return static_cast<float>(s_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
  }
  float Unit() { return (Next() + 1) * 0.5f; }

 private:
  uint32_t s_;
};

/// One-pole low-pass; cutoff in Hz.
class LowPass {
 public:
  float Run(float x, float cutoff, float rate) {
    // The share of the distance to the input covered per sample: 600 Hz at a rate of 48000 gives
    // about 0.076. It is worked out per call, so the cutoff may move while the sound runs. The
    // state carries over, so calls have to follow the samples in order.
    float a = 1 - std::exp(-kTwoPi * cutoff / rate);
    y_ += (x - y_) * a;
    return y_;
  }

 private:
  float y_ = 0;
};

/// High-pass as the input minus its low-passed self.
class HighPass {
 public:
  float Run(float x, float cutoff, float rate) { return x - lp_.Run(x, cutoff, rate); }

 private:
  LowPass lp_;
};

void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // A silent buffer stays as it is; dividing by its peak would blow up.
  if (m < 1e-9f) return;
  float k = peak / m;
  for (float& v : s) v *= k;
}

/// A short fade at both ends so no clip starts or stops with a click.
void Edges(std::vector<float>& s, int rate) {
  // 2.5 ms, or 120 samples at 48000 Hz. The cap at half the clip keeps the two fades from
  // overlapping in very short clips.
  size_t n = std::min(s.size() / 2, static_cast<size_t>(rate / 400));
  for (size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

/// The last quarter second (at most a quarter of the clip) fades out smoothly: a sting
/// whose last notes still ring ends without a cut.
void FadeTail(std::vector<float>& s, int rate) {
  size_t n = std::min(s.size() / 4, static_cast<size_t>(rate / 4));
  for (size_t i = 0; i < n; ++i) {
    // Half a cosine falls from nearly 1 to 0 exactly on the last sample.
    float k = 0.5f + 0.5f * std::cos(kPi * static_cast<float>(i + 1) / static_cast<float>(n));
    s[s.size() - n + i] *= k;
  }
}

void Knock(std::vector<float>& s, const AudioClipDef& c, int rate) {
  Noise noise(c.seed);
  LowPass lp;
  // The ratios are not whole numbers, so the hit does not sound like a sung tone. Higher partials
  // are weaker and die sooner: the lowest falls to 37% in 0.07 s, the highest in 0.02 s.
  const float partials[] = {1.0f, 2.31f, 3.93f, 5.4f};
  const float gains[] = {1.0f, 0.55f, 0.3f, 0.15f};
  const float decays[] = {0.07f, 0.045f, 0.03f, 0.02f};
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = 0;
    for (int k = 0; k < 4; ++k) v += std::sin(kTwoPi * c.frequency * partials[k] * t) * gains[k] * std::exp(-t / decays[k]);
    v += lp.Run(noise.Next(), 2500, static_cast<float>(rate)) * std::exp(-t / 0.008f) * 1.5f;
    s[i] = v;
  }
}

void Crack(std::vector<float>& s, const AudioClipDef& c, int rate) {
  Noise noise(c.seed);
  HighPass hp;
  LowPass lp;
  const float len = static_cast<float>(s.size()) / static_cast<float>(rate);
  // A hard snap, then splinters that thin out.
  std::vector<std::pair<float, float>> bursts{{0.0f, 1.0f}};
  // A generator of its own, so drawing the splinters does not shift the noise stream.
  Noise when(c.seed + 17);
  // Multiplying two draws crowds the splinters towards the start: they average a quarter of the
  // 0.7 span, about 0.18 of the clip.
  for (int i = 0; i < 7; ++i) bursts.push_back({len * 0.7f * when.Unit() * when.Unit(), 0.25f + 0.5f * when.Unit()});
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float env = 0;
    for (auto [at, gain] : bursts)
      if (t >= at) env += gain * std::exp(-(t - at) / 0.012f);
    float n = hp.Run(lp.Run(noise.Next(), 5000, static_cast<float>(rate)), 700, static_cast<float>(rate));
    float body = std::sin(kTwoPi * c.frequency * t) * std::exp(-t / 0.06f) * 0.6f;
    s[i] = n * env + body;
  }
}

void Thud(std::vector<float>& s, const AudioClipDef& c, int rate) {
  Noise noise(c.seed);
  LowPass lp, grit;
  const float len = static_cast<float>(s.size()) / static_cast<float>(rate);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    // The pitch starts at 1.6 times the frequency and settles within a few hundredths of a second.
    // Because it moves, the phase is summed step by step; computing it as frequency times t would
    // bend the pitch wrongly.
    float f = c.frequency * (1 + 0.6f * std::exp(-t / 0.02f));
    phase += kTwoPi * f / static_cast<float>(rate);
    float v = std::sin(phase) * std::exp(-t / 0.09f);
    v += lp.Run(noise.Next(), 600, static_cast<float>(rate)) * std::exp(-t / 0.05f) * 2.0f;
    // Longer stone sounds crumble: gravel grains over a falling rumble.
    if (len > 0.3f) {
      // About 0.15% of samples become a grain, some 72 a second at 48000 Hz. The filter below runs
      // on the zeros between them too, which lets each grain ring out.
      float g = noise.Unit() > 0.9985f ? 1.0f : 0.0f;
      v += grit.Run(g * noise.Next() * 6, 3000, static_cast<float>(rate)) * std::exp(-t / (len * 0.45f));
      v += lp.Run(noise.Next(), 250, static_cast<float>(rate)) * std::exp(-t / (len * 0.35f)) * 0.8f;
    }
    s[i] = v;
  }
}

void Shatter(std::vector<float>& s, const AudioClipDef& c, int rate) {
  Noise noise(c.seed);
  HighPass hp;
  const float len = static_cast<float>(s.size()) / static_cast<float>(rate);
  struct Ping {
    float at, freq, gain, decay;
  };
  std::vector<Ping> pings;
  for (int i = 0; i < 40; ++i) {
    float u = noise.Unit();
    // Squaring the draw puts more pings early: u = 0.5 lands at 0.15 of the clip, not 0.3.
    pings.push_back({len * 0.6f * u * u, 2200 + 6000 * noise.Unit(), 0.2f + 0.8f * noise.Unit(), 0.02f + 0.07f * noise.Unit()});
  }
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = hp.Run(noise.Next(), 3000, static_cast<float>(rate)) * std::exp(-t / 0.06f) * 1.4f;
    // Each ping's sine counts from its own start, so it enters at zero without a jump.
    for (const Ping& p : pings)
      if (t >= p.at) v += std::sin(kTwoPi * p.freq * (t - p.at)) * p.gain * std::exp(-(t - p.at) / p.decay) * 0.35f;
    s[i] = v;
  }
}

void Explosion(std::vector<float>& s, const AudioClipDef& c, int rate) {
  Noise noise(c.seed);
  LowPass lp1, lp2;
  const float len = static_cast<float>(s.size()) / static_cast<float>(rate);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    // The cutoff sinks from 3700 Hz towards 200, so the blast opens bright and ends as a rumble.
    // Two filters in series cut more steeply than one.
    float cutoff = 200 + 3500 * std::exp(-t / 0.12f);
    float n = lp2.Run(lp1.Run(noise.Next(), cutoff, static_cast<float>(rate)), cutoff, static_cast<float>(rate));
    float env = std::min(1.0f, t / 0.004f) * std::exp(-t / (len * 0.3f));
    // The boom slides from 1.5 times the frequency down towards half of it.
    phase += kTwoPi * (c.frequency * (0.5f + std::exp(-t / 0.15f))) / static_cast<float>(rate);
    float boom = std::sin(phase) * std::exp(-t / 0.25f);
    // tanh keeps the sum within -1 to 1 and thickens the loud opening by squashing its peaks.
    s[i] = std::tanh((n * 3.0f + boom * 0.9f) * env * 1.6f);
  }
}

void Squeak(std::vector<float>& s, const AudioClipDef& c, int rate) {
  Noise shape(c.seed);
  const float len = static_cast<float>(s.size()) / static_cast<float>(rate);
  // The seed decides the contour: rising "eek" or falling "ooh".
  bool rising = shape.Unit() > 0.5f;
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float u = t / len;
    // The rising contour climbs from 1 to 1.7 times the frequency at the middle and comes back to
    // 1; the falling one goes from 1.5 to 0.9.
    float contour = rising ? 1 + 0.7f * std::sin(u * kTwoPi * 0.5f) : 1.5f - 0.6f * u;
    float f = c.frequency * contour * (1 + 0.04f * std::sin(kTwoPi * 28 * t));
    phase += kTwoPi * f / static_cast<float>(rate);
    // Bending the phase by a sine at twice the pitch adds overtones, which makes the tone more
    // voice-like than a plain sine.
    float v = std::sin(phase + 0.8f * std::sin(phase * 2));
    float env = std::min(1.0f, t / 0.015f) * std::pow(1 - u, 1.5f);
    s[i] = v * env;
  }
}

void Pop(std::vector<float>& s, const AudioClipDef& c, int rate) {
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    // The pitch climbs from the frequency to 2.5 times it over 30 ms, then holds while the sound
    // dies away.
    phase += kTwoPi * c.frequency * (1 + 1.5f * std::min(1.0f, t / 0.03f)) / static_cast<float>(rate);
    s[i] = std::sin(phase) * std::exp(-t / 0.035f);
  }
}

void Spit(std::vector<float>& s, const AudioClipDef& c, int rate) {
  // The burst of the lips, a wet bloop that drops in pitch, and a fizz of droplets.
  Noise noise(c.seed);
  // Burst and spray have separate filters because each filter remembers its own signal.
  HighPass burstHp, sprayHp;
  LowPass burstLp, grain;
  const float r = static_cast<float>(rate);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float burst = burstHp.Run(burstLp.Run(noise.Next(), 3800, r), 700, r) * std::min(1.0f, t / 0.002f) *
                  std::exp(-t / 0.022f) * 1.3f;
    float f = c.frequency * (1 + 1.4f * std::exp(-t / 0.03f));
    phase += kTwoPi * f / r;
    float bloop = (std::sin(phase) + 0.3f * std::sin(2 * phase)) * std::min(1.0f, t / 0.004f) * std::exp(-t / 0.07f);
    // Roughly 0.4% of samples carry a droplet, about 192 a second at 48000 Hz.
    float drops = noise.Unit() > 0.996f ? noise.Next() * 3 : 0.0f;
    float spray = sprayHp.Run(grain.Run(drops, 6000, r) + noise.Next() * 0.25f, 2500, r) * std::exp(-t / 0.09f) * 0.6f;
    float thump = std::sin(kTwoPi * 95 * t) * std::exp(-t / 0.035f) * 0.5f;
    s[i] = burst + bloop * 0.8f + spray + thump;
  }
}

void Click(std::vector<float>& s, const AudioClipDef& c, int rate) {
  // A small, dry tick: a snap of noise over a short tone and its lower octave.
  Noise noise(c.seed);
  HighPass hp;
  const float r = static_cast<float>(rate);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float snap = hp.Run(noise.Next(), 1500, r) * std::exp(-t / 0.003f);
    float tone = std::sin(kTwoPi * c.frequency * t) * std::exp(-t / 0.012f) +
                 0.6f * std::sin(kTwoPi * c.frequency * 0.5f * t) * std::exp(-t / 0.02f);
    s[i] = snap * 0.7f + tone * std::min(1.0f, t / 0.0008f);
  }
}

void Chime(std::vector<float>& s, const AudioClipDef& c, int rate) {
  // A round pop as the star appears, then a bell that rings out with a little shimmer.
  const float r = static_cast<float>(rate);
  const float partials[] = {1.0f, 2.0f, 3.0f, 4.16f};
  const float gains[] = {1.0f, 0.4f, 0.18f, 0.12f};
  const float decays[] = {0.42f, 0.22f, 0.11f, 0.05f};
  float popPhase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float bell = 0;
    for (int k = 0; k < 4; ++k) bell += std::sin(kTwoPi * c.frequency * partials[k] * t) * gains[k] * std::exp(-t / decays[k]);
    // A 3 ms attack, then a 5% wobble in loudness six times a second.
    bell *= std::min(1.0f, t / 0.003f) * (1 + 0.05f * std::sin(kTwoPi * 6 * t));
    // The pop lies below the bell, gliding from 0.3 to 0.5 times the frequency in 25 ms.
    popPhase += kTwoPi * c.frequency * 0.5f * (0.6f + 0.4f * std::min(1.0f, t / 0.025f)) / r;
    float pop = std::sin(popPhase) * std::min(1.0f, t / 0.002f) * std::exp(-t / 0.03f);
    s[i] = bell * 0.8f + pop * 0.5f;
  }
}

// One sample of a pitched note, t seconds after its start; held is how long the note is kept down.
// It stores nothing between calls, so overlapping notes need no bookkeeping.
float Voice(Instrument in, float f, float t, float held) {
  auto adsr = [&](float a, float d, float sus, float r) {
    // Rises linearly to 1 over a, then sinks towards sus with time constant d. The release
    // multiplies this running curve and starts from a factor of 1, so letting go causes no jump.
    float e = t < a ? t / a : sus + (1 - sus) * std::exp(-(t - a) / d);
    if (t > held) e *= std::exp(-(t - held) / r);
    return e;
  };
  float w = kTwoPi * f * t;
  switch (in) {
    case Instrument::Lead: {
      float vib = 1 + 0.004f * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t * 3);
      w *= vib;
      return (std::sin(w) + 0.3f * std::sin(3 * w) + 0.15f * std::sin(5 * w)) * adsr(0.01f, 0.25f, 0.55f, 0.08f);
    }
    case Instrument::Pluck:
      return (std::sin(w) + 0.5f * std::sin(2 * w) * std::exp(-t / 0.08f)) * std::exp(-t / 0.35f) *
             std::min(1.0f, t / 0.003f) * (t > held ? std::exp(-(t - held) / 0.05f) : 1.0f);
    case Instrument::Bass: {
      // The arcsine of a sine is a triangle wave between -pi/2 and pi/2; the factor scales it to
      // -1 to 1. The sine added below sits an octave lower.
      float tri = 2 / kPi * std::asin(std::sin(w));
      return (tri * 0.8f + std::sin(w * 0.5f) * 0.4f) * adsr(0.005f, 0.3f, 0.6f, 0.06f);
    }
    case Instrument::Pad:
      // Two sines 0.5% apart drift in and out of step, at 440 Hz about 2.2 times a second, which
      // makes the pad shimmer.
      return (std::sin(w) + std::sin(w * 1.005f) + 0.4f * std::sin(2.002f * w)) * 0.45f * adsr(0.25f, 1.0f, 0.8f, 0.4f);
    case Instrument::Bell: {
      float ring = std::sin(w) * std::exp(-t / 0.7f) + 0.45f * std::sin(2 * w) * std::exp(-t / 0.35f) +
                   0.2f * std::sin(3.01f * w) * std::exp(-t / 0.18f) + 0.12f * std::sin(4.2f * w) * std::exp(-t / 0.07f);
      return ring * std::min(1.0f, t / 0.002f) * (t > held ? std::exp(-(t - held) / 0.25f) : 1.0f);
    }
    case Instrument::Horn: {
      float env = adsr(0.05f, 0.35f, 0.8f, 0.09f);
      float vib = 1 + 0.008f * std::sin(kTwoPi * 5 * t) * Clamp01((t - 0.12f) * 4);
      // Overtones follow the loudness: at full level each harmonic's weight is 0.65 of the one
      // before, on top of the division by its number, and quiet moments sound duller.
      float bright = 0.3f + 0.35f * env;
      float v = 0, g = 1;
      for (int k = 1; k <= 6; ++k, g *= bright) v += std::sin(w * vib * static_cast<float>(k)) * g / static_cast<float>(k);
      return v * env;
    }
    case Instrument::Drums: return 0;
  }
  return 0;
}

float Drum(char kind, float t, Noise& noise) {
  switch (kind) {
    // The bracket is the pitch summed over time, so the kick drops smoothly from 150 Hz to 50 Hz.
    case 'k': return std::sin(kTwoPi * (50 * t + 100 * 0.04f * (1 - std::exp(-t / 0.04f)))) * std::exp(-t / 0.16f);
    case 's': return (noise.Next() * 0.7f + std::sin(kTwoPi * 185 * t) * 0.5f) * std::exp(-t / 0.09f) * 0.8f;
    case 'h': return noise.Next() * std::exp(-t / 0.025f) * 0.35f;
  }
  return 0;
}

void Music(std::vector<float>& s, const AudioClipDef& c, int rate) {
  const float step = 60.0f / (c.tempo * static_cast<float>(c.stepsPerBeat));
  const size_t total = s.size();
  for (const MusicTrack& tr : c.tracks) {
    std::vector<std::string> steps;
    std::istringstream in(tr.notes);
    for (std::string tok; in >> tok;) steps.push_back(tok);
    if (steps.empty()) continue;
    Noise noise(c.seed + static_cast<int>(steps.size()));
    HighPass hp;
    // Rounded because the buffer size was cut to whole samples, so the division can come out just
    // under a whole number and truncating would lose the last step.
    size_t loopSteps = static_cast<size_t>(std::lround(static_cast<float>(total) / (step * static_cast<float>(rate))));
    for (size_t k = 0; k < loopSteps; ++k) {
      // A shorter track starts over: 8 steps against 16 play twice.
      const std::string& tok = steps[k % steps.size()];
      // A hold was already counted by the note before it; one at the very start has no note and
      // stays silent.
      if (tok == "-" || tok == ".") continue;
      // For "C5 - E5" the first note gets hold 2. The count wraps into the track's next repeat but
      // stops at the end of the clip.
      size_t hold = 1;
      while (hold < steps.size() && steps[(k + hold) % steps.size()] == "-" && k + hold < loopSteps) ++hold;
      float held = static_cast<float>(hold) * step;
      float f = tr.instrument == Instrument::Drums ? 0 : NoteFrequency(tok);
      size_t start = static_cast<size_t>(static_cast<float>(k) * step * static_cast<float>(rate));
      // Half a second beyond the held time is rendered to give the release room to ring.
      size_t tail = static_cast<size_t>((held + 0.5f) * static_cast<float>(rate));
      for (size_t j = 0; j < tail; ++j) {
        // Notes ringing past the end wrap to the start, so the loop joins without a seam;
        // a sting just ends.
        if (!c.loops && start + j >= total) break;
        size_t at = (start + j) % total;
        float t = static_cast<float>(j) / static_cast<float>(rate);
        float v = tr.instrument == Instrument::Drums ? Drum(tok[0], t, noise) : Voice(tr.instrument, f, t, held);
        if (tok == "h") v = hp.Run(v, 6000, static_cast<float>(rate));
        s[at] += v * tr.volume;
      }
    }
  }
  // Overlapping notes can add up beyond 1; tanh bends them back, so a sum of 2 becomes about 0.98.
  for (float& v : s) v = std::tanh(v * 1.2f);
}

}  // namespace

// Parses a letter from A to G, an optional # or b and one octave digit from 0 to 8. Anything else
// gives 0, which CheckMusic reports as a bad step.
float NoteFrequency(const std::string& note) {
  if (note.size() < 2) return 0;
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char l = note[0];
  if (l < 'A' || l > 'G') return 0;
  int semi = semis[l - 'A'];
  size_t i = 1;
  if (note[i] == '#') { ++semi; ++i; }
  else if (note[i] == 'b') { --semi; ++i; }
  // The digit has to be the last character, so "C10" fails, and "C#" fails on the position test
  // before the missing digit would be read.
  if (i != note.size() - 1 || note[i] < '0' || note[i] > '8') return 0;
  int octave = note[i] - '0';
  // A4 is 5 * 12 + 9 = 69, which yields 440 Hz, and C4 is 60, about 261.6 Hz. Accidentals may
  // cross the octave: Cb4 becomes 59, the same as B3.
  int midi = (octave + 1) * 12 + semi;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::vector<float> Synthesize(const AudioClipDef& clip, int sampleRate) {
  // At least one sample, so even a tiny length yields a buffer; 0.25 s at 48000 Hz gives 12000.
  std::vector<float> s(static_cast<size_t>(std::max(1.0f, clip.length * static_cast<float>(sampleRate))), 0.0f);
  switch (clip.synth) {
    case SynthKind::Knock: Knock(s, clip, sampleRate); break;
    case SynthKind::Crack: Crack(s, clip, sampleRate); break;
    case SynthKind::Thud: Thud(s, clip, sampleRate); break;
    case SynthKind::Shatter: Shatter(s, clip, sampleRate); break;
    case SynthKind::Explosion: Explosion(s, clip, sampleRate); break;
    case SynthKind::Squeak: Squeak(s, clip, sampleRate); break;
    case SynthKind::Pop: Pop(s, clip, sampleRate); break;
    case SynthKind::Spit: Spit(s, clip, sampleRate); break;
    case SynthKind::Click: Click(s, clip, sampleRate); break;
    case SynthKind::Chime: Chime(s, clip, sampleRate); break;
    case SynthKind::Music: Music(s, clip, sampleRate); break;
  }
  // A volume of 0.8 puts the peak at 0.72. The fades come afterwards, as they only lower samples
  // near the ends.
  Normalize(s, 0.9f * Clamp01(clip.volume));
  // Looping music gets no fade, because its end has to run straight into its start.
  if (clip.synth != SynthKind::Music) Edges(s, sampleRate);
  else if (!clip.loops) FadeTail(s, sampleRate);
  return s;
}

}  // namespace vornik
