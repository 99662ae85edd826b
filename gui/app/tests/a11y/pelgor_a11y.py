"""The end-to-end test harness a test script imports: run(test) reads the arguments the
build passes, starts the accessibility session in the test's private X display, calls
test(t) with a Harness and prints PASS; on a failure it prints the message, the accessible
tree of each program still running and where the screenshot went. Everything it started
ends with it."""
import argparse
import os
import signal
import subprocess
import sys
import traceback

from a11y_app import App
from a11y_nodes import Atspi, Node, click_at
from a11y_session import Session
from a11y_wait import Failure, wait_for, wait_settled

__all__ = ["App", "Failure", "Harness", "Node", "click_at", "run", "wait_for"]

# the settings every test starts from: no update check, the light colours
DEFAULT_SETTINGS = {"CheckForUpdatesOnStartup": "1,1", "DarkMode": "0"}
SETTINGS_NAME = ".pelnil.ini"


class Harness:
    """What a test works with: the paths the build passed (pelgor, cli, testdata, build),
    the private work folder (work), the extra arguments (args), the settings file, and the
    programs it started."""

    def __init__(self, options, session, shots):
        self.pelgor = options.pelgor
        self.cli = options.cli
        self.testdata = options.testdata
        self.build = options.build
        self.args = options.args
        self.session = session
        self.work = session.work
        self.shots = shots
        self.home = session.home
        self.settings_path = os.path.join(self.home, SETTINGS_NAME)
        self.apps = []
        self.write_settings({})

    # --- settings ---------------------------------------------------------------------
    def write_settings(self, settings):
        """Writes the settings file the next pelgor reads: the defaults, then SETTINGS
        (a dict of key and value text) over them."""
        values = dict(DEFAULT_SETTINGS)
        values.update(settings)
        with open(self.settings_path, "w", encoding="utf-8") as out:
            out.write("[pelgor]\n")
            for key, value in values.items():
                out.write(f"{key}={value}\n")

    def read_settings(self):
        """The settings file as it is on disk now, as a dict."""
        values = {}
        with open(self.settings_path, encoding="utf-8", errors="replace") as source:
            for line in source:
                key, sep, value = line.rstrip("\n").partition("=")
                if sep and not key.startswith("["):
                    values[key] = value
        return values

    # --- programs ---------------------------------------------------------------------
    def start_pelgor(self, *args, settings=None, title=None, cwd=None, timeout=30.0):
        """Starts a fresh pelgor with ARGS, its home the private one (with SETTINGS
        written to its settings file first, when given), and waits for its main window
        (the one whose title holds TITLE, when given); returns the App, with the window as
        app.main. Its output goes to app.output_path."""
        if settings is not None:
            self.write_settings(settings)
        env = dict(self.session.env)
        env.update(PELGORHOME=self.home, PELGORERROR=self.home)
        output_path = os.path.join(self.work, f"pelgor_{len(self.apps) + 1}.out")
        with open(output_path, "w") as output:
            process = self.session.spawn([self.pelgor, *args], env=env, cwd=cwd or self.work,
                                         stdout=output, stderr=subprocess.STDOUT)
        app = App(process)
        app.output_path = output_path
        self.apps.append(app)
        # a message box at the start is a window too, but no frame
        def main_window():
            app.check_running()
            frames = [w for w in app.windows() if w.role == "frame" and (title or "") in w.name]
            return frames[0] if frames else None
        app.main = wait_for(main_window, f"pelgor's main window{f' with {title!r} in its title' if title else ''}",
                            timeout)
        app.activate(app.main)
        return app

    def run_cli(self, *args, check=True):
        """Runs pelgor-cli with ARGS and a home of its own; returns the finished process
        (standard output and error as text) and fails on a non-zero status when CHECK."""
        home = os.path.join(self.work, "cli_home")
        os.makedirs(home, exist_ok=True)
        env = dict(self.session.env)
        env.update(PELGORHOME=home, PELGORERROR=home)
        result = subprocess.run([self.cli, *args], env=env, cwd=self.work, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise Failure(f"pelgor-cli {' '.join(args)} ended with status {result.returncode}: "
                          f"{(result.stdout + result.stderr).strip()[:500]}")
        return result

    # --- evidence ---------------------------------------------------------------------
    def screenshot(self, name):
        """The whole display to SHOTS/NAME.png; returns the path."""
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, name + ".png")
        result = subprocess.run(["import", "-window", "root", path], capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure(f"no screenshot: {result.stderr.strip()}")
        return path

    def dump(self, showing_only=True):
        """The accessible tree of every program still running, as text."""
        parts = []
        for app in self.apps:
            if app.running:
                try:
                    parts.append(f"accessible tree of {app.program} (process {app.process.pid}):\n"
                                 + app.root.dump(showing_only))
                except (Failure, LookupError, RuntimeError) as error:
                    parts.append(f"no accessible tree of process {app.process.pid}: {error}")
        return "\n".join(parts)

    def end(self):
        for app in self.apps:
            app.kill()


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="an end-to-end test of pelgor through the accessibility bus")
    parser.add_argument("--build", required=True, help="the build folder; screenshots go below it")
    parser.add_argument("--pelgor", help="the pelgor program (default BUILD/gui/app/pelgor)")
    parser.add_argument("--cli", help="the pelgor-cli program (default BUILD/tools/cli/pelgor-cli)")
    parser.add_argument("--testdata", help="the testdata folder (default the source tree's)")
    parser.add_argument("--shots", help="the screenshot folder (default BUILD/a11y_shots/TEST)")
    parser.add_argument("args", nargs="*", help="the test's own arguments, after --")
    options = parser.parse_args(argv)
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..")
    options.pelgor = options.pelgor or os.path.join(options.build, "gui", "app", "pelgor")
    options.cli = options.cli or os.path.join(options.build, "tools", "cli", "pelgor-cli")
    options.testdata = options.testdata or os.path.join(source, "testdata")
    # the programs start in the work folder
    for key in ("pelgor", "cli", "testdata", "build", "shots"):
        if getattr(options, key):
            setattr(options, key, os.path.normpath(os.path.abspath(getattr(options, key))))
    return options


def run(test, argv=None):
    """Runs TEST(harness) in a fresh session and ends the process: status 0 and PASS, or
    1 with the failure, the accessible trees and a screenshot."""
    options = parse_arguments(sys.argv[1:] if argv is None else argv)
    work = os.environ.get("PELGOR_TEST_WORK_DIR")
    if not work:
        sys.exit("run me through scripts/xvfb-test.sh")
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    shots = options.shots or os.path.join(options.build, "a11y_shots", name)

    # a time-out's SIGTERM ends the session as a failure would
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: ended by SIGTERM"))
    status = 1
    with Session(work) as session:
        Atspi.init()
        harness = Harness(options, session, shots)
        try:
            test(harness)
            status = 0
        except Exception as error:  # noqa: BLE001: every failure is reported the same way
            if isinstance(error, Failure):
                print(f"FAIL: {error}")
            else:
                print("FAIL: " + "".join(traceback.format_exception(error)).rstrip())
            print(harness.dump())
            try:
                print("screenshot: " + harness.screenshot("failure"))
            except Failure as shot_error:
                print(shot_error)
            for app in harness.apps:
                print(f"--- output of {app.program} (process {app.process.pid}), last lines:")
                with open(app.output_path, errors="replace") as output:
                    print("".join(output.readlines()[-20:]), end="")
        finally:
            harness.end()
    print("PASS" if status == 0 else "FAILED")
    sys.exit(status)
