// The demo app's voice room: joining asks for the microphone and shows a live level meter of
// what it captures. Voice itself would travel over WebRTC, which this page only reports on.
// The checks (keys, see checks.js) ask for each kind of device and for notifications, and
// report what the page was given; one watches the meter as a person sees it.
"use strict";

const joinButton = document.getElementById("join");
const leaveButton = document.getElementById("leave");
const statusText = document.getElementById("status");
const levelBar = document.getElementById("level");
const meter = levelBar.parentElement;
const deviceText = document.getElementById("device");
const you = document.querySelector(".you");

document.getElementById("webrtc").textContent =
  typeof RTCPeerConnection === "function" ? "WebRTC available" : "No WebRTC in this web view";

// The meter's state: the stream, and how many audio frames it has measured.
const room = { stream: null, audio: null, frames: 0, level: 0 };

// Root mean square of the samples, 0 to 1.
function levelOf(samples) {
  let sum = 0;
  for (const sample of samples) sum += sample * sample;
  return Math.sqrt(sum / samples.length);
}

function showLevel(level) {
  const percent = Math.min(100, Math.round(level * 300));
  levelBar.style.width = `${percent}%`;
  meter.setAttribute("aria-valuenow", String(percent));
  you.classList.toggle("speaking", percent > 5);
}

// An analyser for each of the first two channels of `source` (a mono source leaves the second
// silent). The meter shows the loudest channel, never their mix: a microphone's channels may be
// out of step with each other (two capsules side by side; WebKitGTK's capture at times puts one
// some samples behind the other, though the sound server gave both the same), and in a mix of
// them some of the sound cancels out.
function channelAnalysers(audio, source) {
  const splitter = audio.createChannelSplitter(2);
  source.connect(splitter);
  return [0, 1].map((channel) => {
    const analyser = audio.createAnalyser();
    analyser.fftSize = 1024;
    splitter.connect(analyser, channel);
    return analyser;
  });
}

function measure(analysers, samples) {
  if (room.audio === null) return;
  room.level = Math.max(...analysers.map((analyser) => {
    analyser.getFloatTimeDomainData(samples);
    return levelOf(samples);
  }));
  room.frames += 1;
  showLevel(room.level);
  requestAnimationFrame(() => measure(analysers, samples));
}

async function join() {
  const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
  const audio = new AudioContext();
  const analysers = channelAnalysers(audio, audio.createMediaStreamSource(stream));
  Object.assign(room, { stream, audio, frames: 0 });
  measure(analysers, new Float32Array(analysers[0].fftSize));
  const [track] = stream.getAudioTracks();
  deviceText.textContent = `Microphone: ${track.label || "unnamed"}`;
  statusText.textContent = "Connected. Speak to see the level move.";
  joinButton.disabled = true;
  leaveButton.disabled = false;
  return stream;
}

function leave() {
  room.stream?.getTracks().forEach((track) => track.stop());
  room.audio?.close();
  Object.assign(room, { stream: null, audio: null, level: 0 });
  showLevel(0);
  deviceText.textContent = "";
  statusText.textContent = "Not connected.";
  joinButton.disabled = false;
  leaveButton.disabled = true;
}

// Why joining failed, for a person: a refusal, no microphone at all (a session without a sound
// device, which the engine may report as NotFoundError or OverconstrainedError), or another fault.
async function joinFailureText(error) {
  if (error.name === "NotAllowedError" || error.name === "SecurityError") {
    return `The microphone was refused: ${error.name}.`;
  }
  const devices = await navigator.mediaDevices.enumerateDevices();
  if (!devices.some((device) => device.kind === "audioinput")) return "No microphone found.";
  return `The microphone could not be started: ${error.name}.`;
}

async function showJoinFailure(error) {
  statusText.textContent = await joinFailureText(error);
  return statusText.textContent;
}

joinButton.addEventListener("click", () => {
  join().catch(showJoinFailure);
});
leaveButton.addEventListener("click", leave);

// What a request for `constraints` got: its tracks, or the error's name.
async function ask(constraints) {
  try {
    const stream = await navigator.mediaDevices.getUserMedia(constraints);
    const tracks = stream.getTracks().map((track) => ({ kind: track.kind, state: track.readyState }));
    stream.getTracks().forEach((track) => track.stop());
    return { granted: true, tracks };
  } catch (error) {
    return { granted: false, error: error.name };
  }
}

// What a person sees of the meter: `count` readings, one every `intervalMs`, each the level
// and the share of the meter's width its fill takes on the screen (its rendered width, which
// the width's transition makes trail the level for a moment).
function watchMeter(count, intervalMs) {
  const rounded = (value) => Math.round(value * 1000) / 1000;
  const levels = [];
  const fills = [];
  return new Promise((resolve) => {
    const timer = setInterval(() => {
      levels.push(rounded(room.level));
      fills.push(rounded(levelBar.getBoundingClientRect().width / meter.clientWidth));
      if (levels.length < count) return;
      clearInterval(timer);
      resolve({ levels, fills });
    }, intervalMs);
  });
}

// Resolves once the meter has measured `count` more frames of the room's audio.
function framesMeasured(count) {
  const target = room.frames + count;
  return new Promise((resolve) => {
    const poll = () => (room.frames >= target ? resolve(true) : setTimeout(poll, 20));
    poll();
  });
}

runChecksOnKeys({
  "join": async () => {
    if (room.stream === null) {
      try {
        await join();
      } catch (error) {
        return { error: error.name, message: error.message, status: await showJoinFailure(error) };
      }
    }
    await framesMeasured(10);
    const [track] = room.stream.getAudioTracks();
    return {
      kind: track.kind, state: track.readyState, metered: room.frames >= 10, level: room.level,
    };
  },
  "microphone": () => ask({ audio: true }),
  "camera": () => ask({ video: true }),
  "microphone-and-camera": () => ask({ audio: true, video: true }),
  "devices": async () => ({
    kinds: (await navigator.mediaDevices.enumerateDevices()).map((device) => device.kind),
  }),
  "notifications": async () => ({
    answer: await Notification.requestPermission(),
    permission: Notification.permission,
  }),
  "webrtc": () => ({ peerConnection: typeof RTCPeerConnection }),
  // Four seconds of the meter as it is shown, and where it is in the window.
  "meter": async () => {
    const watched = await watchMeter(40, 100);
    const { x, y, width, height } = meter.getBoundingClientRect();
    return { ...watched, box: { x, y, width, height } };
  },
}, showInOutput);
