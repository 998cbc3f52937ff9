# Zorvell's sound files: the one list. The build makes and installs them
# (sounds/CMakeLists.txt); the game checks for the effects in this order at
# start-up (src/sound/sound_files.cpp); the generator's test checks that it
# writes exactly these (sounds/tests/sound_files_test.cpp).
set(ZORVELL_WAVE_FILES
  about.wav beep.wav crash.wav intro.wav pop.wav pophelp.wav start.wav
  whizz.wav bubble.wav bulldoz.wav car.wav music.wav snail.wav sound.wav
  teleport.wav warp.wav speed.wav speedhlp.wav poptal.wav zero.wav
  ok1.wav ok2.wav ok3.wav)
set(ZORVELL_MIDI_FILE zorvell.mid)
set(ZORVELL_SOUND_FILES ${ZORVELL_WAVE_FILES} ${ZORVELL_MIDI_FILE})
# For the C++ side: the names with spaces between them (a ";" would split a
# compile definition).
list(JOIN ZORVELL_WAVE_FILES " " ZORVELL_WAVE_FILE_NAMES)
list(JOIN ZORVELL_SOUND_FILES " " ZORVELL_SOUND_FILE_NAMES)
