#!/bin/sh
# Runs a GL test on the display there is, or on a virtual one (Xvfb with Mesa) when there is none.
if [ -n "$DISPLAY" ]; then exec "$@"; fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
