#!/usr/bin/env python3
"""A stand-in freedesktop notification service on the session bus, with the system Python's
D-Bus bindings: it answers Notify after the delay given as its second argument (seconds), gives
ids from 1, and writes each Notify and CloseNotification it gets to
the log file given as its first argument, with its own unique name on the bus."""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Service(dbus.service.Object):
    def __init__(self, bus, log, delay):
        super().__init__(bus, PATH)
        self.log = log
        self.delay = delay
        self.next_id = 1
        self.unique = bus.get_unique_name()

    def write(self, line):
        with open(self.log, "a", encoding="utf-8") as f:
            f.write("%s %s\n" % (self.unique, line))

    def give_id(self):
        given = self.next_id
        self.next_id += 1
        return given

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u",
                         async_callbacks=("reply", "error"))
    def Notify(self, app, replaces, icon, summary, body, actions, hints, expiry, reply, error):
        given = replaces if replaces else self.give_id()
        self.write("notify %d %s" % (given, body))
        GLib.timeout_add(int(self.delay * 1000), lambda: reply(dbus.UInt32(given)) and False)

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, given):
        self.write("close %d" % given)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "zumistrip tests", "1", "1.2")

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, given, reason):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Service(bus, sys.argv[1], float(sys.argv[2]))
    name = dbus.service.BusName(NAME, bus)
    service.write("ready")
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
