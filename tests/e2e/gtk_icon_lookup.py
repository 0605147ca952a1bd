#!/usr/bin/env python3
"""Looks an icon up as the trays built on GTK do, in the icon theme path a status notifier item gives: the way
GNOME's AppIndicator extension asks for it (the name with "-panel", falling back to shorter names), and the way a
tray that prefers one-colour icons asks for it (GTK's forced symbolic lookup, as XFCE's tray does when set so),
whose picture GTK then paints in the panel's colour (white here).

Usage: gtk_icon_lookup.py THEME-PATH NAME
Prints one JSON object: the file each lookup found (or null), and for the symbolic one how many of its opaque
pixels GTK painted white at 16 pixels.
"""
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def main():
    theme_path, name = sys.argv[1:3]
    theme = Gtk.IconTheme()
    theme.append_search_path(theme_path)
    panel = theme.lookup_icon(name + "-panel", 16, Gtk.IconLookupFlags.GENERIC_FALLBACK)
    symbolic = theme.lookup_icon(name, 16, Gtk.IconLookupFlags.FORCE_SYMBOLIC)
    result = {"panel": panel.get_filename() if panel else None,
              "symbolic": symbolic.get_filename() if symbolic else None}
    if symbolic:
        white = Gdk.RGBA()
        white.parse("#ffffff")
        pixbuf, recoloured = symbolic.load_symbolic(white, None, None, None)
        pixels, channels, stride = pixbuf.get_pixels(), pixbuf.get_n_channels(), pixbuf.get_rowstride()
        opaque = [pixels[y * stride + x * channels:y * stride + x * channels + 3]
                  for y in range(pixbuf.get_height()) for x in range(pixbuf.get_width())
                  if pixels[y * stride + x * channels + 3] > 200]
        result.update(recoloured=recoloured, opaque=len(opaque), white=sum(1 for p in opaque if min(p) > 240))
    print(json.dumps(result))


if __name__ == "__main__":
    main()
