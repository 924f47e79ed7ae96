#!/usr/bin/python3
# shown-game.py [--within SECONDS] PROGRAM [ARG...]: starts PROGRAM (the game, an emulator and the game,
# or a script that execs into the game) in the current folder and reads it as a screen reader does,
# over AT-SPI, for SECONDS at most (120 by default): the main window must come up with its first
# game dealt (the main button captioned Start, the prompt telling the player's role, both set only
# once the player's picture has loaded), and no other window (the error box) may show before that.
# The game is ended afterwards.
# Needs a display, a session bus whose accessibility bus can be started (xvfb-run -a dbus-run-session),
# python3-gi and gir1.2-atspi-2.0.
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from atspi_reader import MAIN_TITLE, ReadError, application, descendants, text_of, windows  # noqa: E402
from gi.repository import Atspi  # noqa: E402

START_CAPTION = "Start"
PROMPT_START = "You are "
START_SECONDS = 120  # an emulated program takes a while to start


def fail(message, game):
    if game.poll() is None:
        game.kill()
        game.wait()
    print("shown-game: " + message, flush=True)
    sys.exit(1)


def state(app):
    """The application's top-level windows by name, and whether its first game is dealt."""
    names = []
    dealt = False
    for name, window in windows(app):
        names.append(name)
        if not name.startswith(MAIN_TITLE):
            continue
        captions = set()
        prompts = False
        for accessible in descendants(window):
            role = accessible.get_role()
            if role == Atspi.Role.PUSH_BUTTON:
                captions.add(accessible.get_name())
            elif text_of(accessible).startswith(PROMPT_START):
                prompts = True
        dealt = START_CAPTION in captions and prompts
    return names, dealt


def main():
    command = sys.argv[1:]
    within = START_SECONDS
    if command[:1] == ["--within"] and len(command) > 1 and command[1].isdigit():
        within = int(command[1])
        command = command[2:]
    if not command:
        print("usage: shown-game.py [--within SECONDS] PROGRAM [ARG...]", file=sys.stderr)
        sys.exit(2)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    game = subprocess.Popen(command, env=environment)
    Atspi.init()
    deadline = time.monotonic() + within
    shown, dealt = [], False
    try:
        while True:
            if game.poll() is not None:
                fail("the game ended with %d before its first game was shown" % game.returncode, game)
            app = application(game.pid)
            if app is not None:
                try:
                    shown, dealt = state(app)
                except ReadError:
                    pass  # the window changed while it was read; read it again
                others = [name for name in shown if not name.startswith(MAIN_TITLE)]
                if others:
                    fail("beside the main window: %r" % others, game)
                if dealt:
                    break
            if time.monotonic() > deadline:
                fail("no first game shown within %d s; windows: %r" % (within, shown), game)
            time.sleep(0.5)
        print("shown-game: the main window came up with its first game and no error box", flush=True)
    finally:
        if game.poll() is None:
            game.terminate()
            try:
                game.wait(30)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()


main()
