// The page's microphone as the game's, in place of SDL's capture (which reports a
// device whenever the browser could ask for one, and stays open and deaf when the
// player refuses). The browser's own capture (getUserMedia) is asked for when voice
// control is switched on or listens; the answer counts only once sound arrives:
// refused, no device, or a whole second of exact silence is no microphone. Samples
// come from the page's audio graph at its rate, handed over each frame; the capture
// is released whenever the game stops listening, so the browser's recording mark
// shows only while it does.
#include <emscripten.h>

#include <vector>

#include "platform/sdl/sdl_microphone.h"

namespace vornik {

namespace {

// The page side: one capture at a time in Module.vornikMic, in one of the states
// "idle", "checking", "live" (sound arrived) and "missing" (with the reason logged).
EM_JS(void, vornik_mic_acquire, (), {
  const mic = Module.vornikMic || (Module.vornikMic = {state: 'idle', queue: [], queued: 0});
  if (mic.state === 'checking' || mic.stream || mic.asking) return;
  mic.state = 'checking';
  mic.heard = false;
  mic.queue = [];
  mic.queued = 0;
  const give = (why) => {
    console.log('vornik: microphone: ' + why);
    mic.state = 'missing';
    mic.release();
  };
  mic.release = () => {
    if (mic.timer) clearTimeout(mic.timer);
    mic.timer = 0;
    if (mic.node) { mic.node.onaudioprocess = null; mic.node.disconnect(); }
    if (mic.source) mic.source.disconnect();
    if (mic.stream) mic.stream.getTracks().forEach(t => t.stop());
    mic.node = mic.source = mic.stream = null;
  };
  if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) { give('none in this browser'); return; }
  mic.asking = true;
  navigator.mediaDevices.getUserMedia({audio: {echoCancellation: false, noiseSuppression: false, autoGainControl: false}})
    .then(stream => {
      mic.asking = false;
      if (mic.state !== 'checking') { stream.getTracks().forEach(t => t.stop()); return; }
      const AC = window.AudioContext || window.webkitAudioContext;
      const ctx = (Module.SDL2 && Module.SDL2.audioContext) || mic.context || (mic.context = new AC());
      if (ctx.state === 'suspended') ctx.resume().catch(() => {});
      mic.rate = ctx.sampleRate;
      mic.stream = stream;
      mic.source = ctx.createMediaStreamSource(stream);
      mic.node = ctx.createScriptProcessor(1024, 1, 1);
      mic.node.onaudioprocess = e => {
        const data = e.inputBuffer.getChannelData(0);
        if (!mic.heard) {
          for (let i = 0; i < data.length; ++i) if (data[i] !== 0) { mic.heard = true; break; }
          if (mic.heard) { mic.state = 'live'; console.log('vornik: microphone: sound arrives'); }
        }
        // At most two seconds are kept for the game to read.
        if (mic.open && mic.queued < 2 * mic.rate) { mic.queue.push(new Float32Array(data)); mic.queued += data.length; }
      };
      mic.source.connect(mic.node);
      mic.node.connect(ctx.destination);  // the graph runs only when it ends somewhere; the node writes silence
      mic.timer = setTimeout(() => { mic.timer = 0; if (!mic.heard) give('silent'); }, 1000);
      stream.getAudioTracks().forEach(t => t.addEventListener('ended', () => give('unplugged')));
    })
    .catch(err => {
      mic.asking = false;
      give(err && err.name === 'NotAllowedError' ? 'refused' : err && err.name === 'NotFoundError' ? 'no device' : 'unavailable (' + (err && err.name) + ')');
    });
});

// 0 idle, 1 checking, 2 live, 3 missing.
EM_JS(int, vornik_mic_state, (), {
  const mic = Module.vornikMic;
  return !mic ? 0 : {idle: 0, checking: 1, live: 2, missing: 3}[mic.state];
});

EM_JS(void, vornik_mic_set_open, (int open), {
  const mic = Module.vornikMic;
  if (!mic) return;
  mic.open = !!open;
  mic.queue = [];
  mic.queued = 0;
});

EM_JS(void, vornik_mic_release, (), {
  const mic = Module.vornikMic;
  if (!mic) return;
  if (mic.release) mic.release();
  mic.open = false;
  mic.state = 'idle';
});

EM_JS(int, vornik_mic_rate, (), { return (Module.vornikMic && Module.vornikMic.rate) || 48000; });

EM_JS(int, vornik_mic_take, (float* out, int room), {
  const mic = Module.vornikMic;
  if (!mic || !mic.queue.length) return 0;
  const chunk = mic.queue[0];
  if (chunk.length > room) return 0;
  mic.queue.shift();
  mic.queued -= chunk.length;
  HEAPF32.set(chunk, out >> 2);
  return chunk.length;
});

class BrowserMicrophone : public MicrophoneFeed {
 public:
  ~BrowserMicrophone() override { vornik_mic_release(); }

  MicrophoneCheck Check() override {
    switch (vornik_mic_state()) {
      case 0:
        vornik_mic_acquire();
        return vornik_mic_state() == 3 ? Answer(MicrophoneCheck::Missing) : MicrophoneCheck::Checking;
      case 1: return MicrophoneCheck::Checking;
      case 2: return Answer(MicrophoneCheck::Live);
      default: return Answer(MicrophoneCheck::Missing);
    }
  }

  // Listening starts the capture; its sound follows once the browser has it (a
  // permission given before is not asked again). A refusal is remembered until the
  // player next switches voice control on, so the page never asks frame after frame.
  bool Open() override {
    const int state = vornik_mic_state();
    if (state == 3) return false;
    if (state == 0) vornik_mic_acquire();
    vornik_mic_set_open(1);
    return vornik_mic_state() != 3;
  }

  void Close() override {
    if (vornik_mic_state() == 3) return;  // keeps the refusal
    vornik_mic_release();
  }

  void Read(double /*gameSeconds*/, std::vector<float>& out) override {
    float buffer[4096];
    for (int got; (got = vornik_mic_take(buffer, 4096)) > 0;) out.insert(out.end(), buffer, buffer + got);
  }

  int sampleRate() const override { return vornik_mic_rate(); }

 private:
  /// Hands the answer out once: the capture is let go, and the next check asks anew.
  static MicrophoneCheck Answer(MicrophoneCheck answer) {
    vornik_mic_release();
    return answer;
  }
};

}  // namespace

std::unique_ptr<MicrophoneFeed> MakeSdlMicrophone() { return std::make_unique<BrowserMicrophone>(); }

}  // namespace vornik
