"""Looks at a running browser from outside: its processes, their namespaces, its X
windows; and closes its window as a window manager would."""

import ctypes
import os
import subprocess

WEB_PROCESS = "WebKitWebProces"  # the kernel keeps 15 characters of a command name


def children(pid):
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as listing:
                found += [int(child) for child in listing.read().split()]
        except OSError:
            pass
    return found


def descendants(pid):
    found, todo = [], [pid]
    while todo and len(found) < 1000:
        for child in children(todo.pop()):
            found.append(child)
            todo.append(child)
    return found


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return ""


def web_processes(pid):
    return [p for p in descendants(pid) if command_name(p) == WEB_PROCESS]


def parent(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return int(stat.read().rsplit(")", 1)[1].split()[1])


def namespace(pid, kind):
    return os.readlink(f"/proc/{pid}/ns/{kind}")


def nested_pids(pid):
    """The process's ids in each pid namespace it is in, outermost first."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("NSpid:"):
                return [int(value) for value in line.split()[1:]]
    return []


def environment(pid):
    with open(f"/proc/{pid}/environ", "rb") as environ:
        pairs = [entry.partition(b"=") for entry in environ.read().split(b"\0") if entry]
    return {name.decode(): value.decode("utf-8", "replace") for name, _, value in pairs}


def x_windows(pid, visible_only=False):
    """The X windows that carry the process's id, mapped or not."""
    args = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + \
        ["--pid", str(pid)]
    result = subprocess.run(args, capture_output=True, text=True, timeout=30)
    return set(result.stdout.split())


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("message", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(window):
    """Asks the window to close with WM_DELETE_WINDOW, as a window manager does when the
    user clicks the close button; there is none under Xvfb."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the display")
    try:
        event = _Event()
        event.message.type = 33  # ClientMessage
        event.message.window = int(window)
        event.message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.message.format = 32
        event.message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.message.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(display, int(window), False, 0, ctypes.byref(event)):
            raise AssertionError("cannot send WM_DELETE_WINDOW")
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)
