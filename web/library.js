// Pulls in the runtime helpers SDL2's browser backend calls from its own
// JavaScript (the audio wake-up on the first gesture, the audio callback), which
// the linker cannot see it use.
mergeInto(LibraryManager.library, {
  fw_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  fw_web_keep: function () {},
});
