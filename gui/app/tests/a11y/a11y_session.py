"""What the accessibility bus needs inside a test's private X display: private home and
runtime folders, a session bus, the accessibility bus launcher and a window manager, each
started in its own process group and all of them ended, with whatever they started, when
the session closes."""
import ctypes
import os
import shlex
import signal
import subprocess

from a11y_wait import Failure, wait_for

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Session:
    """Use as a context manager; the environment the programs under test need is in env
    (also copied into this process's own, where the accessibility client reads it)."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.logs = []
        home = os.path.join(work, "a11y_home")
        runtime = os.path.join(work, "a11y_runtime")
        for folder in (home, runtime, os.path.join(home, "config"), os.path.join(home, "data"),
                       os.path.join(home, "cache")):
            os.makedirs(folder, exist_ok=True)
        os.chmod(runtime, 0o700)
        env = dict(os.environ)
        # the toolkit's accessibility bridge is what the tests talk to: scripts/xvfb-test.sh
        # turns it off for the other GUI tests
        for name in ("NO_AT_BRIDGE", "GTK_MODULES", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
                     "SESSION_MANAGER", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=runtime, GNOME_ACCESSIBILITY="1", GDK_BACKEND="x11",
                   GSETTINGS_BACKEND="memory")
        self.env = env
        self.runtime = runtime
        self.home = home

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def spawn(self, args, **kwargs):
        """Starts ARGS in a process group of its own, with the session's environment; the
        session ends it when it closes."""
        kwargs.setdefault("env", self.env)
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(args, start_new_session=True, preexec_fn=_end_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def _start(self):
        if "DISPLAY" not in os.environ:
            raise Failure("no X display: run the test through scripts/xvfb-test.sh")
        # the session bus listens in the private runtime folder, so nothing is left in /tmp;
        # what the buses say goes to a log there
        log = open(os.path.join(self.runtime, "buses.log"), "w")
        self.logs.append(log)
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                          f"--address=unix:dir={self.runtime}"],
                         stdout=subprocess.PIPE, stderr=log, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise Failure("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update({k: self.env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        for name in ("AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE"):
            os.environ.pop(name, None)

        # the launcher starts the accessibility bus and publishes its address on the X root
        # window and the session bus; the bus starts the registry on first use. Asking
        # for the name's owner, unlike calling it, starts no second launcher.
        self.spawn([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=log)
        wait_for(lambda: "boolean true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            env=self.env, capture_output=True, text=True).stdout, "the accessibility bus", timeout=20)

        # keys reach the focused window only with a window manager; it runs the start-up
        # command once it manages the screen, which takes longer while the other tests load
        # the machine
        self._start_window_manager(log)

    def _start_window_manager(self, log):
        # a window manager that gave up (it found the screen busy while the X server was
        # still settling) or that hangs at start while the machine is loaded is ended and
        # started again; each attempt gets its own ready file, so a late one of an ended
        # attempt is not taken for the new one
        for attempt in range(1, 4):
            ready = os.path.join(self.runtime, f"window_manager_ready_{attempt}")
            manager = self.spawn(["openbox", "--replace", "--startup", "touch " + shlex.quote(ready)],
                                 stdout=subprocess.DEVNULL, stderr=log)
            try:
                wait_for(lambda: os.path.exists(ready) or manager.poll() is not None, "the window manager",
                         timeout=40)
            except Failure:
                log.write(f"-- the window manager was not ready after 40 s (attempt {attempt})\n")
                log.flush()
                _end_group(manager)
                self.processes.remove(manager)
                continue
            if os.path.exists(ready):
                return
            log.write(f"-- the window manager ended at start (attempt {attempt})\n")
            log.flush()
        raise Failure("the window manager did not come up in 3 attempts; what it said: " + _tail(log.name))

    def close(self):
        """Ends every process the session started, the last started first, and everything
        in their process groups; waits for each."""
        for process in reversed(self.processes):
            _end_group(process)
        self.processes = []
        for log in self.logs:
            log.close()
        self.logs = []


def _tail(path, lines=15):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:]).strip() or "nothing"
    except OSError:
        return "nothing (no log)"


def _end_with_parent():
    # a test killed at its time-out has no chance to close the session: the kernel then
    # sends its children the signal that ends them (1 is PR_SET_PDEATHSIG)
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


def _end_group(process):
    # each was started as the leader of its own group, whose id is its process id
    if process.poll() is None:
        _signal_group(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
    # the members the leader started (the accessibility bus and its registry) go too
    _signal_group(process.pid, signal.SIGKILL)
    process.wait()
    for stream in (process.stdout, process.stderr):
        if stream:
            stream.close()


def _signal_group(group, number):
    try:
        os.killpg(group, number)
    except (ProcessLookupError, PermissionError):
        pass
