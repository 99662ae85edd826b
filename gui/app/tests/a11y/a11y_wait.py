"""The end-to-end tests' failure and their one way of waiting: poll a condition until it
holds or a time-out passes, then fail with a message that says what was awaited; and the
wait for a run a dialog's button starts."""
import os
import time


class Failure(Exception):
    """A test step that did not happen; the message says what was expected."""


def wait_for(condition, what, timeout=10.0, interval=0.1):
    """Calls condition() until it returns something true and returns that; raises Failure
    naming WHAT when TIMEOUT seconds pass first. A condition that raises a lookup error
    (the accessible went away while it was read) counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except (LookupError, RuntimeError):
            result = None
        if result:
            return result
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def wait_settled(read, what, reads=2, timeout=10.0, interval=0.1):
    """Calls read() until READS calls in a row give one value other than None (a window the
    window manager has placed, a picture drawn whole) and returns it; raises Failure naming
    WHAT when TIMEOUT seconds pass first."""
    seen = []

    def settled():
        seen.append(read())
        last = seen[-reads:]
        return last[0] if len(last) == reads and last[0] is not None and last.count(last[0]) == reads else None
    return wait_for(settled, what, timeout, interval)


def run_and_wait(app, dialog, button, run_file, busy_title):
    """Presses the set-up's button and waits until the run file is new and no window of the
    run is left; a question whether to replace the run is answered Yes."""
    before = os.path.getmtime(run_file) if os.path.exists(run_file) else None
    dialog.button(button).click()

    def ended():
        question = app.find_window("Question")
        if question:
            question.button("Yes").click()
            return False
        fresh = os.path.exists(run_file) and os.path.getmtime(run_file) != before
        return fresh and not dialog.showing and not [w for w in app.windows() if w.name == busy_title]
    wait_for(ended, f"the {button} run to write its file and close its windows", timeout=60)
