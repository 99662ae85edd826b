"""The end-to-end tests' failure and their one way of waiting: poll a condition until it
holds or a time-out passes, then fail with a message that says what was awaited."""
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
