"""Pixels of a screenshot, for the tests that look at what pelgor draws (graphs, curves):
a part of the picture as rows of (r, g, b), and the colour tests they use."""
import subprocess


def pixels(path, left, top, width, height):
    """The part of the screenshot PATH at LEFT, TOP of WIDTH x HEIGHT as rows of (r, g, b)."""
    data = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-depth", "8",
                           "rgb:-"], capture_output=True, check=True).stdout
    return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]


def is_curve(p):
    """The blue of a graph's first curve."""
    return p[2] > 180 and p[0] < 120 and p[1] < 120


def is_black(p):
    return max(p) < 90
