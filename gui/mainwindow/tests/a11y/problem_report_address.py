"""Help > Report a Problem says where its file goes, in fresh pelgor processes with a
settings file on disk: with CrashReportHost set, the box after Save names the report
address on that host; without it, the box says there is no address and nothing to send."""
import os

import pelgor_a11y as a11y

HOST = "reports.example.org"


def report_says(t, settings):
    """Starts pelgor with SETTINGS, saves a problem report and returns the box's text."""
    app = t.start_pelgor("-N", settings=settings)
    app.menu("Help", "Report a Problem...")
    dialog = app.window("Report a Problem")
    dialog.field("What happened?").set_text("The run stopped")
    dialog.button("Save").click()
    app.window_gone(dialog)
    box = app.window("Information", timeout=20)
    said = box.said
    t.screenshot("report_saved")
    box.button("OK").click()
    app.window_gone(box)
    app.kill()
    return said


def test(t):
    said = report_says(t, {"CrashReportHost": HOST})
    if f"send this file with your message to https://{HOST}/" not in said:
        raise a11y.Failure(f"with a report host the box says {said!r}")
    said = report_says(t, {})
    if "No report address is set" not in said or "https://" in said:
        raise a11y.Failure(f"without a report host the box says {said!r}")
    if not any(name.startswith("problem-report-") for name in os.listdir(t.home)):
        raise a11y.Failure("no report file in the settings folder")


if __name__ == "__main__":
    a11y.run(test)
