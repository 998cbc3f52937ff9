"""Zorvell's help window as a screen reader reads it, through AT-SPI: the
four key caps are buttons named by their letters, what each key does their
description.
   screen_reader_test.py support-folder path/to/zorvell
Run inside with_screen_reader.sh."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, sys.argv[1])
from screen_reader import Role, ScreenReader, fail, find  # noqa: E402

CAPS = {'E': 'upp', 'S': '<--  vänster', 'D': 'ner', 'F': 'höger  -->'}

# A settled player: no first-start questions, no bubbles or tractors.
folder = tempfile.TemporaryDirectory()
home = folder.name
os.environ['XDG_CONFIG_HOME'] = home
os.environ['XDG_STATE_HOME'] = home
os.environ.setdefault('SDL_AUDIODRIVER', 'dummy')
with open(os.path.join(home, 'ZORVELL.INI'), 'wb') as ini:
    ini.write(b'[Options]\r\nStuff=0\r\nAsphalt=0\r\n[Settings]\r\nFirsttime=0\r\n'
              b'[Position]\r\nx0=0\r\ny0=0\r\nx1=640\r\ny1=480\r\n')
os.chdir(home)


def game_window():
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^ Zorvell99 - av '],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


reader = ScreenReader()
reader.start(sys.argv[2])
try:
    app = reader.application('Zorvell99')
    window = reader.eventually(game_window, 'no game window')
    subprocess.run(['xdotool', 'windowfocus', '--sync', window], check=True)
    subprocess.run(['xdotool', 'key', 'F1'], check=True)
    help_window = reader.object(app, 'F1 opened no help window',
                                lambda o: o.get_role() == Role.DIALOG and 'sida  1 av 2' in (o.get_name() or ''))
    for letter, hint in CAPS.items():
        cap = reader.object(help_window, f'no key cap named {letter!r}',
                            lambda o, letter=letter: o.get_role() == Role.PUSH_BUTTON and o.get_name() == letter)
        if cap.get_description() != hint:
            fail(f'key cap {letter} says {cap.get_description()!r}, not {hint!r}')
finally:
    reader.stop()
    os.chdir('/')
    folder.cleanup()
print('ok')
