"""An XMILE model with two modules, opened in a fresh pelgor with a settings file on disk:
the model opens converted without them, and the message window names both modules that
were not read. The screenshot "xmile_modules" shows the window."""
import os

import pelgor_a11y as a11y
from window_steps import exit_cleanly

MODEL = """<?xml version="1.0" encoding="utf-8"?>
<xmile version="1.0">
  <sim_specs method="Euler" time_units="Minute"><start>0</start><stop>2</stop><dt>1</dt></sim_specs>
  <model>
    <variables>
      <stock name="Water Level"><eqn>50</eqn><outflow>drain</outflow></stock>
      <flow name="drain"><eqn>Water_Level * 0.5</eqn></flow>
      <module name="Rain Gauge"><connect to="Rain_Gauge.level" from="Water_Level"/></module>
      <module name="pump"/>
    </variables>
    <views><view><stock name="Water Level" x="100" y="100"/><module name="pump" x="200" y="100"/></view></views>
  </model>
</xmile>
"""


def test(t):
    source = os.path.join(t.work, "tank.xmile")
    with open(source, "w", encoding="utf-8") as out:
        out.write(MODEL)
    app = t.start_pelgor(source, settings={"DarkMode": "0"}, title="tank")
    messages = app.window(contains="Messages: ", timeout=20)
    said = a11y.wait_for(lambda: messages.find(("text",)).text, "the message window's text")
    expected = "without these modules, which cannot be read: Rain Gauge, pump"
    if expected not in said:
        raise a11y.Failure(f"the message window says {said!r}, not {expected!r}")
    t.screenshot("xmile_modules")
    app.activate(app.main)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
