# shellcheck shell=bash
# Sourced by the compositor files whose compositor cannot be asked for its
# windows: the program then runs with its Wayland protocol traced
# (WAYLAND_DEBUG) into $work/pelkin.log, and find_window reads what the client
# asked for and was told there.
# shellcheck disable=SC2034,SC2154 # pelkin_wayland.sh reads these; $work is session.sh's
pelkin_env=(WAYLAND_DEBUG=1)

# Sets $window to "app_id width height focused" of the toplevel that has an app
# id, the size being the one it fixes (its minimum and maximum, equal), or its
# window geometry while they differ; $window_geometry to its last window
# geometry and $window_buffer to the size of the last buffer it attached.
window=
window_geometry=
window_buffer=
find_window() {
  local trace
  trace=$(python3 -c '
import re, sys
surface_of, toplevel_of, buffers = {}, {}, {}
app_id = geometry = buffer = None
sizes, focused, toplevel = {}, False, None
# libwayland 1.21 writes "[time]  -> interface@id.request(...)", 1.23
# "[time] {queue}  -> interface#id.request(...)".
call = re.compile(r"^\[ *[0-9.]+\] +(?:\{[^}]*\} +)?(-> )?([a-z_0-9]+)[@#]([0-9]+)\.([a-z_]+)\((.*)\)$")
for line in open(sys.argv[1], errors="replace"):
    m = call.match(line.rstrip("\n"))
    if not m:
        continue
    _, interface, obj, name, args = m.groups()
    ids = re.findall(r"[@#]([0-9]+)", args)
    numbers = [int(n) for n in re.findall(r"(?<![@#0-9.])-?[0-9]+(?![0-9.])", args)]
    if interface == "xdg_wm_base" and name == "get_xdg_surface":
        surface_of[ids[0]] = ids[1]
    elif interface == "xdg_surface" and name == "get_toplevel":
        toplevel_of[obj] = ids[0]
    elif interface == "xdg_toplevel" and name == "set_app_id":
        toplevel, app_id = obj, args.strip("\"")
    elif interface == "xdg_toplevel" and name in ("set_min_size", "set_max_size"):
        sizes[obj, name] = numbers[-2:]
    elif interface == "xdg_surface" and name == "set_window_geometry" and toplevel_of.get(obj) == toplevel:
        geometry = numbers[-4:]
    elif interface == "wl_shm_pool" and name == "create_buffer":
        buffers[ids[0]] = numbers[-4:-2]
    elif interface == "wl_surface" and name == "attach" and ids and toplevel and \
            surface_of.get(next((s for s, t in toplevel_of.items() if t == toplevel), None)) == obj:
        buffer = buffers.get(ids[0])
    elif interface == "wl_keyboard" and name in ("enter", "leave") and toplevel:
        ours = next((s for s, t in toplevel_of.items() if t == toplevel), None)
        if ids and surface_of.get(ours) == ids[0]:
            focused = name == "enter"
if app_id and geometry:
    fixed = sizes.get((toplevel, "set_min_size"))
    size = fixed if fixed and fixed == sizes.get((toplevel, "set_max_size")) else geometry[2:]
    print(app_id, size[0], size[1], focused)
    print(*geometry)
    print(*(buffer or ["none"]))
' "$work/pelkin.log") || return 1
  [[ -n $trace ]] || return 1
  { read -r window; read -r window_geometry; read -r window_buffer; } <<<"$trace"
}

# window_titled PREFIX: a toplevel whose title starts with PREFIX is there, as
# the trace says: titled and not yet destroyed.
window_titled() {
  python3 -c '
import re, sys
titles = {}
call = re.compile(r"^\[ *[0-9.]+\] +(?:\{[^}]*\} +)?-> xdg_toplevel[@#]([0-9]+)\.(set_title|destroy)\((.*)\)$")
for line in open(sys.argv[1], errors="replace"):
    m = call.match(line.rstrip("\n"))
    if m and m.group(2) == "set_title":
        titles[m.group(1)] = m.group(3).strip("\"")
    elif m:
        titles.pop(m.group(1), None)
sys.exit(not any(title.startswith(sys.argv[2]) for title in titles.values()))' "$work/pelkin.log" "$1"
}
