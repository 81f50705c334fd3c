#!/usr/bin/env python3
# Prints the AT-SPI tree of every application on the accessibility bus (role: name), after an
# optional delay in seconds for the application to come up.
import pyatspi, sys, time
time.sleep(float(sys.argv[1]) if len(sys.argv) > 1 else 3)
desktop = pyatspi.Registry.getDesktop(0)
def walk(node, depth, out):
    try:
        name = node.name; role = node.getRoleName()
    except Exception:
        return
    out.append(("  " * depth) + role + ": " + repr(name))
    if depth > 14: return
    for i in range(node.childCount):
        try: walk(node.getChildAtIndex(i), depth + 1, out)
        except Exception: pass
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    out = []
    walk(app, 0, out)
    print("\n".join(out))
