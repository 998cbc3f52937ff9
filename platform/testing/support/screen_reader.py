"""What a screen reader hears of a program, through AT-SPI: the events it
listens for and the objects it reads. Used by the programs' screen reader
tests, run inside with_screen_reader.sh. Every wait is for a condition, at
most SMOKE_PATIENCE seconds."""
import os
import subprocess
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

Role = Atspi.Role
PATIENCE = float(os.environ.get('SMOKE_PATIENCE', '60'))


def fail(message):
    print('FAIL: ' + message, file=sys.stderr, flush=True)
    sys.exit(1)


def name_of(node):
    try:
        return node.get_name()
    except GLib.Error:  # gone meanwhile
        return None


def find(node, wanted):
    """The first object under `node`, itself included, for which `wanted`
    holds; None while there is none."""
    try:
        if wanted(node):
            return node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                found = find(child, wanted)
                if found is not None:
                    return found
    except GLib.Error:  # an object went away while it was read
        return None
    return None


class ScreenReader:
    def __init__(self, *event_types):
        # Listening before the program starts: it learns of the listener as
        # its accessibility starts, as with a screen reader already running.
        self.heard = []
        self._listener = Atspi.EventListener.new(self._hear)
        for event_type in event_types:
            if not self._listener.register(event_type):
                fail('cannot listen for ' + event_type)
        self.program = None

    def _hear(self, event):
        self.heard.append((event.type, event.source))

    def start(self, *command):
        self.program = subprocess.Popen(command)

    def stop(self):
        if self.program is not None and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(PATIENCE)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()

    def eventually(self, check, what):
        """The first true result of `check`, with the events heard so far
        taken in before each try."""
        end = time.monotonic() + PATIENCE
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            result = check()
            if result:
                return result
            if self.program is not None and self.program.poll() is not None:
                fail(f'the program ended ({self.program.returncode}) before {what}')
            if time.monotonic() > end:
                fail(f'{what}: not within {PATIENCE:.0f} s')
            time.sleep(0.05)

    def application(self, name):
        desktop = Atspi.get_desktop(0)

        def named():
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and name_of(app) == name:
                    return app
            return None

        return self.eventually(named, f'no application {name!r} on the accessibility bus')

    def object(self, under, what, wanted):
        return self.eventually(lambda: find(under, wanted), what)

    def heard_from(self, event_type, source_name):
        return any(t == event_type and name_of(s) == source_name for t, s in self.heard)
