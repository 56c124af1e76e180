#!/usr/bin/env python3
"""A stand-in for the XDG desktop portal's GlobalShortcuts interface on the session bus: it
answers CreateSession and BindShortcuts as the portal does (a Response signal on the request's
object), writes what was bound to the log file given as its argument, and presses the bound
shortcut (the Activated signal) each time that file's sibling "press" appears."""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, PATH)
        self.bus = bus
        self.log = log
        self.session = None
        self.requests = []

    def request(self, sender, token, results):
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        request = Request(self.bus, path)
        self.requests.append(request)
        GLib.timeout_add(50, lambda: request.Response(dbus.UInt32(0), results) and False)
        return dbus.ObjectPath(path)

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.session = "%s/session/%s/%s" % (PATH, sender[1:].replace(".", "_"),
                                             options["session_handle_token"])
        self.write("session %s" % self.session)
        return self.request(sender, options["handle_token"],
                            {"session_handle": dbus.String(self.session)})

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender=None):
        bound = []
        for shortcut_id, properties in shortcuts:
            self.write("bind %s %s %s" % (shortcut_id, properties.get("preferred_trigger"),
                                          properties.get("description")))
            bound.append(dbus.Struct((shortcut_id, {
                "description": properties.get("description", ""),
                "trigger_description": dbus.String("Press Super+Shift+Z")}), signature="sa{sv}"))
        return self.request(sender, options["handle_token"],
                            {"shortcuts": dbus.Array(bound, signature="(sa{sv})")})

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    def write(self, line):
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def watch_presses(self):
        press = os.path.join(os.path.dirname(self.log), "press")
        if os.path.exists(press) and self.session:
            os.remove(press)
            self.Activated(dbus.ObjectPath(self.session), "next-waiting", dbus.UInt64(1),
                           dbus.Dictionary({}, signature="sv"))
            self.write("pressed")
        return True


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(PORTAL, bus)
    portal = Portal(bus, sys.argv[1])
    GLib.timeout_add(100, portal.watch_presses)
    portal.write("ready")
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
