"""The classic windows' spell check from the outside: Tools > Spelling... opens the dialog
over the model on the dictionary of the folder the settings file names, and lists the
misspelt names; a suggestion chosen for one and Replace
rename the variable, and after OK and Ctrl+S the model file uses the new name and passes
pelgor-cli check."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, save_with_keys


def write_dictionary(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "tiny.aff"), "w", encoding="utf-8") as aff:
        aff.write("SET UTF-8\nTRY aeioulnrstkhpd\n")
    with open(os.path.join(folder, "tiny.dic"), "w", encoding="utf-8") as dic:
        dic.write("8\nPopulation\nbirths\ndeaths\nBirth\nrate\nDeath\nTank\nlevel\n")


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_spell.mdl"), model)
    dictionaries = os.path.join(t.work, "dictionaries")
    write_dictionary(dictionaries)
    t.write_settings(dict(CLASSIC, SpellDictionaryFolders=dictionaries))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")

    app.menu("Tools", "Spelling...")
    dialog = app.window("Spell Check")
    # the model's dictionary, from the folder the settings file names
    chooser = dialog.wait(("combo box",), what="the dictionary choice")
    a11y.wait_for(lambda: "tiny" in (chooser.name, chooser.text), "the dictionary tiny to be chosen", 10)
    for name in ("Popluation", "Deaht raet", "Tnak level"):
        dialog.row(name)
    dialog.row("Popluation").click()
    dialog.row("Population").click()
    a11y.wait_for(lambda: dialog.field("Replace with:").text == "Population", "the suggestion in the field", 10)
    t.screenshot("classic_spell_check")
    dialog.button("Replace").click()
    a11y.wait_for(lambda: not dialog.find(("list item",), "Popluation"), "the renamed name to leave the list", 10)
    dialog.button("OK").click()
    app.window_gone(dialog)

    save_with_keys(app, model)
    with open(model, encoding="utf-8") as saved:
        text = saved.read()
    if "births = Population * Birth rate" not in text or "Popluation" in text:
        raise a11y.Failure("the saved model does not use the corrected name everywhere")
    t.run_cli("check", model)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
