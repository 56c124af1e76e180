// Shows a picture in the top bar through the extension, as the program would, and checks what
// the extension reports: the panel's look, where the strip sits, presses on it (the pointer moved
// and pressed through mutter's remote-desktop interface), hiding, and refusal of a picture that
// does not fit its size. Prints "PASS" and exits 0, or names each failure and exits 1.
// Usage: gjs -m strip_check.js SCREEN_WIDTH
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';
import {press} from './pointer.js';

const [screenWidth] = ARGV.map(Number);
const bus = Gio.DBus.session;
const failures = [];
const check = (ok, what) => {
    if (!ok)
        failures.push(what);
};

function call(name, path, iface, method, args = null, type = null) {
    return bus.call_sync(name, path, iface, method, args, type ? new GLib.VariantType(type) : null,
        Gio.DBusCallFlags.NONE, 5000, null).deepUnpack();
}
const shell = (method, args = null, type = null) =>
    call('org.zumistrip.Shell', '/org/zumistrip/Shell', 'org.zumistrip.Shell', method, args, type);

// Runs the main loop until `done` holds or `ms` passed; its last value.
function settle(done, ms = 3000) {
    const context = GLib.MainContext.default();
    const until = GLib.get_monotonic_time() + ms * 1000;
    let value = done();
    while (!value && GLib.get_monotonic_time() < until) {
        context.iteration(false);
        GLib.usleep(10000);
        value = done();
    }
    return value;
}

const presses = [];
bus.signal_subscribe('org.zumistrip.Shell', 'org.zumistrip.Shell', 'Pressed', '/org/zumistrip/Shell',
    null, Gio.DBusSignalFlags.NONE, (c, s, p, i, n, parameters) => presses.push(parameters.deepUnpack()));

const [color, font, scale, panelHeight] = shell('PanelStyle', null, '(ssii)');
check(/^#[0-9a-f]{8}$/.test(color), `panel colour ${color}`);
check(font.length > 0, 'panel font');
check(scale >= 1, `scale ${scale}`);
check(panelHeight > 0 && panelHeight < 100, `panel height ${panelHeight}`);

// A 60 x 20 point strip at the panel's scale: opaque red.
const width = 60 * scale, height = 20 * scale, stride = width * 4;
const pixels = new Uint8Array(stride * height);
for (let i = 0; i < pixels.length; i += 4)
    pixels.set([0, 0, 255, 255], i);
shell('ShowStrip', new GLib.Variant('(iiiay)', [width, height, stride, pixels]));
// Placed once the bar has laid it out at its size (a strip shown before may have had another).
let geometry = null;
settle(() => {
    geometry = shell('StripGeometry', null, '(iiii)');
    return geometry[2] === 60 && geometry[0] + geometry[2] < screenWidth;
});
if (geometry[2] === 0)
    geometry = null;
check(geometry !== null, 'the strip has no place on screen');
if (geometry) {
    const [x, y, w, h] = geometry;
    check(w === 60 && h === 20, `strip size ${w}x${h}`);
    check(y >= 0 && y + h <= panelHeight, `strip inside the top bar: y ${y}, height ${h}`);
    check(x > screenWidth / 2 && x + w < screenWidth, `strip in the right part: x ${x}`);

    // A left press at 15 points from the strip's left edge, through a virtual pointer.
    press(x + 15, y + h / 2);
    settle(() => presses.length > 0);
    check(presses.length === 1, `presses: ${JSON.stringify(presses)}`);
    if (presses.length) {
        const [button, superHeld, px, py] = presses[0];
        check(button === 1 && !superHeld, `press button ${button}, Super ${superHeld}`);
        check(Math.abs(px - 15) <= 1 && py >= 0 && py <= 20, `press at ${px}, ${py}`);
    }
}

shell('HideStrip');
const hidden = settle(() => shell('StripGeometry', null, '(iiii)')[2] === 0);
check(hidden, 'the strip is still shown after HideStrip');

let refused = false;
try {
    shell('ShowStrip', new GLib.Variant('(iiiay)', [width, height, stride, pixels.subarray(0, 8)]));
} catch (e) {
    refused = true;
}
check(refused, 'a picture shorter than its size was taken');

// Shown once more: the caller's leaving the bus takes it away (checked by the caller).
shell('ShowStrip', new GLib.Variant('(iiiay)', [width, height, stride, pixels]));
if (failures.length) {
    printerr(failures.join('\n'));
    System.exit(1);
}
print('PASS');
