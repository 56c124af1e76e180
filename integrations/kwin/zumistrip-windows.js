// Zumistrip's window reporter, run inside KWin: it tells the program every normal window (id,
// title, application id, process, minimised, active, desktop) whenever one of them changes, and
// activates or un-minimises a window when the program asks. Works with the scripting API of
// Plasma 5 (clientList, activeClient, clientAdded) and of Plasma 6 (windowList, activeWindow,
// windowAdded). The program's side is the D-Bus service named below; the text of this file never
// changes at run time.
var SERVICE = "org.zumistrip.KWinWindows";
var PATH = "/org/zumistrip/KWinWindows";
var INTERFACE = "org.zumistrip.KWinWindows";

var plasma6 = typeof workspace.windowList === "function";

function allWindows() {
    return plasma6 ? workspace.windowList() : workspace.clientList();
}

function activeWindow() {
    return plasma6 ? workspace.activeWindow : workspace.activeClient;
}

// Plasma 5 gives some names as byte arrays.
function text(value) {
    if (value === undefined || value === null) {
        return "";
    }
    if (typeof value === "string") {
        return value;
    }
    if (value instanceof ArrayBuffer) {
        var bytes = new Uint8Array(value);
        var result = "";
        for (var i = 0; i < bytes.length; ++i) {
            result += String.fromCharCode(bytes[i]);
        }
        return result;
    }
    return String(value);
}

// The virtual desktop counted from 0, or -1 on every desktop (or when it cannot be told).
function desktopOf(window) {
    if (plasma6) {
        if (window.onAllDesktops || !window.desktops || window.desktops.length !== 1) {
            return -1;
        }
        var number = window.desktops[0].x11DesktopNumber;
        return typeof number === "number" ? number - 1 : -1;
    }
    return typeof window.desktop === "number" && window.desktop > 0 ? window.desktop - 1 : -1;
}

function reported(window) {
    return window && window.normalWindow && !window.deleted;
}

function describe(window, active) {
    return {
        id: String(window.internalId),
        appId: text(window.resourceClass),
        pid: typeof window.pid === "number" ? window.pid : 0,
        title: text(window.caption),
        minimized: !!window.minimized,
        active: window === active,
        desktop: desktopOf(window)
    };
}

// The managed windows, the front first as far as KWin's stacking order tells (it also holds
// windows that are closing, which are left out).
function frontFirst() {
    var managed = allWindows();
    var stacking = workspace.stackingOrder;
    if (!stacking || typeof stacking.length !== "number") {
        return managed;
    }
    var front = [];
    for (var i = stacking.length - 1; i >= 0; --i) {
        if (managed.indexOf(stacking[i]) >= 0) {
            front.push(stacking[i]);
        }
    }
    for (var j = 0; j < managed.length; ++j) {
        if (front.indexOf(managed[j]) < 0) {
            front.push(managed[j]);
        }
    }
    return front;
}

function report() {
    var active = activeWindow();
    var list = [];
    var windows = frontFirst();
    for (var i = 0; i < windows.length; ++i) {
        if (reported(windows[i])) {
            list.push(describe(windows[i], active));
        }
    }
    callDBus(SERVICE, PATH, INTERFACE, "report", JSON.stringify(list));
}

function watch(window) {
    if (!window) {
        return;
    }
    var signals = ["captionChanged", "minimizedChanged", "desktopChanged", "desktopsChanged",
                   "windowClassChanged", "windowRoleChanged"];
    for (var i = 0; i < signals.length; ++i) {
        var signal = window[signals[i]];
        if (signal && typeof signal.connect === "function") {
            signal.connect(report);
        }
    }
}

function find(id) {
    var windows = allWindows();
    for (var i = 0; i < windows.length; ++i) {
        if (String(windows[i].internalId) === id) {
            return windows[i];
        }
    }
    return null;
}

// The program answers this call when it has a request, or with an empty verb every few seconds;
// each answer asks for the next one.
function handle(verb, id) {
    var window = find(id);
    if (window && reported(window)) {
        if (verb === "activate") {
            // Bringing a window forward also un-minimises it.
            window.minimized = false;
            if (plasma6) {
                workspace.activeWindow = window;
            } else {
                workspace.activeClient = window;
            }
        } else if (verb === "unminimize") {
            window.minimized = false;
        }
    }
    listen();
}

function listen() {
    callDBus(SERVICE, PATH, INTERFACE, "nextRequest", handle);
}

var added = plasma6 ? workspace.windowAdded : workspace.clientAdded;
var removed = plasma6 ? workspace.windowRemoved : workspace.clientRemoved;
var activated = plasma6 ? workspace.windowActivated : workspace.clientActivated;
added.connect(function (window) {
    watch(window);
    report();
});
removed.connect(report);
activated.connect(report);
var more = ["currentDesktopChanged", "stackingOrderChanged"];
for (var m = 0; m < more.length; ++m) {
    if (workspace[more[m]] && typeof workspace[more[m]].connect === "function") {
        workspace[more[m]].connect(report);
    }
}
var existing = allWindows();
for (var i = 0; i < existing.length; ++i) {
    watch(existing[i]);
}
report();
listen();
