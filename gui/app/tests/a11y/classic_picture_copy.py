"""Copy of one picture and its paste into a comment, in the classic windows with the real
mouse and keys: a click selects the sketch's picture and Ctrl+C puts it, by itself, on the
clipboard; the comment's options dialog (a double click) then offers "Bitmap from the
clipboard", and OK makes the comment that picture: Ctrl+S writes it as a bitmap picture
with a side file of the copied pixels. The sketch is drawn, not on the bus: its objects
are clicked where the model places them (zoom 100, not scrolled)."""
import os
import struct

import pelgor_a11y as a11y
from a11y_nodes import click_at, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, in_front, save_with_keys, sketch_key, sketch_pane

PICTURE, NOTE = (150, 150), (450, 150)
SIDE = 8  # the picture's pixels across and down


def write_model(folder):
    """pics.mdl with a picture (a packed picture block of red pixels in its side file) and
    a comment; the model's path."""
    rows = bytes([0, 0, 255]) * SIDE * SIDE  # blue, green, red: red
    header = struct.pack("<iiiiHH12x", 0, SIDE, SIDE, 3 * SIDE, 1, 24)
    with open(os.path.join(folder, "pics0000.met"), "wb") as out:
        out.write(struct.pack("<I", 4 + len(header) + len(rows)) + header + rows)
    text = "{UTF-8}\n"
    for name, value in (("INITIAL TIME", "0"), ("FINAL TIME", "10"), ("TIME STEP", "1"), ("SAVEPER", "1")):
        text += f"{name} = {value}\n ~ Month\n ~ |\n\n"
    text += ("\\\\\\---/// Sketch information - do not modify anything except names\n"
             "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
             "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
             f"31,1,pics0000.met,{PICTURE[0]},{PICTURE[1]},40,40,0,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
             f"12,2,0,{NOTE[0]},{NOTE[1]},60,20,8,4,0,0,0,0,0,0,0,0,0,0,0,0\nPaste here\n"
             "///---\\\\\\\n")
    path = os.path.join(folder, "pics.mdl")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


def bitmap_side_file(model):
    """The side file the saved model names for its bitmap picture, or None."""
    with open(model, encoding="utf-8") as saved:
        for line in saved:
            fields = line.split(",")
            if fields[0] == "30":
                return os.path.join(os.path.dirname(model), fields[2])
    return None


def test(t):
    model = write_model(t.work)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="pics.mdl")
    in_front(app, "pics.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()
    sketch_key(app, "2")  # the Move tool selects with a click

    click_at(x0 + PICTURE[0], y0 + PICTURE[1])
    app.key("ctrl+c")
    t.screenshot("classic_picture_selected")

    click_at(x0 + NOTE[0], y0 + NOTE[1])
    run_xdotool("click", "--repeat", "2", "--delay", "80", "1")
    options = app.window("Comment Options")
    bitmap = options.radio_button("Bitmap from the clipboard")
    a11y.wait_for(lambda: bitmap.enabled, "the clipboard's bitmap offered", 10)
    bitmap.click()
    t.screenshot("classic_paste_bitmap_choice")
    options.button("OK").click()
    app.window_gone(options)
    if app.find_window("Error"):
        raise a11y.Failure("the paste said the clipboard holds no bitmap")
    t.screenshot("classic_comment_became_picture")

    save_with_keys(app, model)
    side = bitmap_side_file(model)
    if not side or not os.path.exists(side):
        raise a11y.Failure("the saved model has no bitmap picture with its side file")
    with open(side, "rb") as bmp:
        data = bmp.read()
    width, height = struct.unpack_from("<ii", data, 18)
    offset = struct.unpack_from("<I", data, 10)[0]
    if (width, abs(height)) != (SIDE, SIDE) or data[offset:offset + 3] != bytes([0, 0, 255]):
        raise a11y.Failure(f"the pasted picture is not the copied one: {width} x {height}, "
                           f"first pixel {data[offset:offset + 3].hex()}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
