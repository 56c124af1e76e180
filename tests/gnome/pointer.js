// A press with mutter's virtual pointer (its remote-desktop interface on the session bus): the
// pointer moved to a point of the screen, a button pressed and let go there.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

const BTN_LEFT = 272, BTN_RIGHT = 273;

function call(path, method, args = null, type = null) {
    const iface = path === '/org/gnome/Mutter/RemoteDesktop'
        ? 'org.gnome.Mutter.RemoteDesktop' : 'org.gnome.Mutter.RemoteDesktop.Session';
    return Gio.DBus.session.call_sync('org.gnome.Mutter.RemoteDesktop', path, iface, method, args,
        type ? new GLib.VariantType(type) : null, Gio.DBusCallFlags.NONE, 5000, null).deepUnpack();
}

export function press(x, y, right = false) {
    const [session] = call('/org/gnome/Mutter/RemoteDesktop', 'CreateSession', null, '(o)');
    call(session, 'Start');
    // From the top left corner, where any relative motion ends when it is far enough.
    call(session, 'NotifyPointerMotionRelative', new GLib.Variant('(dd)', [-10000, -10000]));
    call(session, 'NotifyPointerMotionRelative', new GLib.Variant('(dd)', [x, y]));
    const button = right ? BTN_RIGHT : BTN_LEFT;
    call(session, 'NotifyPointerButton', new GLib.Variant('(ib)', [button, true]));
    call(session, 'NotifyPointerButton', new GLib.Variant('(ib)', [button, false]));
    call(session, 'Stop');
}
