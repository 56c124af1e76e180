// The extension's work, shared by both module forms: the editor's windows on the session bus, and
// the program's painted strip in the top bar. The form's head binds Clutter, Cogl, Gio, GLib, St,
// Main and PanelMenu before this text; its tail hands ZumiShell to the shell.

const BUS_NAME = 'org.zumistrip.Shell';
const OBJECT_PATH = '/org/zumistrip/Shell';
const INTERFACE_FILE = 'org.zumistrip.Shell.xml';

// The editor's names as installations give them ("applicationName" of product.json); a window is
// the editor's when its application id or WM class is one of them, also in the desktop-file
// forms ("code.desktop", "code-url-handler") and the class form ("Code").
const EDITOR_NAMES = ['code', 'code-insiders', 'code-oss', 'codium', 'vscodium'];

function bareName(id) {
    let name = String(id).toLowerCase();
    for (const suffix of ['.desktop', '-url-handler']) {
        if (name.length > suffix.length && name.endsWith(suffix))
            name = name.slice(0, -suffix.length);
    }
    return name;
}

// The id under which the window is the editor's; null when it is not.
function editorAppId(window) {
    const ids = [window.get_gtk_application_id?.(), window.get_wm_class(),
        window.get_wm_class_instance?.(), window.get_sandboxed_app_id?.()];
    return ids.find(id => id && EDITOR_NAMES.includes(bareName(id))) ?? null;
}

// The time of the event being handled; 0 outside one (a D-Bus call), which the shell's activation
// takes as its own request: the focus-stealing check is skipped and the current time is used.
// A time read from the X server instead could count as older than the last input (the clocks of
// the input devices and of XWayland need not agree) and be refused.
function currentTime() {
    return global.get_current_time();
}

var ZumiShell = class ZumiShell {
    constructor(uuid, path) {
        this._uuid = uuid;
        this._path = path;
    }

    enable() {
        const [, xml] = Gio.File.new_for_path(`${this._path}/${INTERFACE_FILE}`).load_contents(null);
        this._dbus = Gio.DBusExportedObject.wrapJSObject(new TextDecoder().decode(xml), this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
        this._windowSignals = new Map();
        this._displaySignals = [
            global.display.connect('window-created', (d, w) => this._track(w)),
            global.display.connect('notify::focus-window', () => this._changed()),
            global.display.connect('restacked', () => this._changed()),
        ];
        for (const actor of global.get_window_actors())
            this._track(actor.get_meta_window());
        this._lastList = JSON.stringify(this.ListWindows());
        this._createIndicator();
    }

    disable() {
        this._destroyIndicator();
        for (const id of this._displaySignals)
            global.display.disconnect(id);
        for (const [window, ids] of this._windowSignals)
            ids.forEach(id => window.disconnect(id));
        this._windowSignals = null;
        if (this._changeSource)
            GLib.source_remove(this._changeSource);
        this._changeSource = 0;
        Gio.bus_unown_name(this._nameId);
        this._dbus.unexport();
        this._dbus = null;
    }

    // Windows

    _track(window) {
        if (!window || this._windowSignals.has(window))
            return;
        const ids = ['notify::title', 'notify::minimized', 'notify::wm-class',
            'notify::gtk-application-id'].map(name => window.connect(name, () => this._changed()));
        ids.push(window.connect('unmanaged', () => {
            ids.forEach(id => window.disconnect(id));
            this._windowSignals.delete(window);
            this._changed();
        }));
        this._windowSignals.set(window, ids);
        this._changed();
    }

    // Coalesces the shell's notifications into one WindowsChanged when the editor's windows, as
    // listed, are not what they were.
    _changed() {
        if (this._changeSource)
            return;
        this._changeSource = GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            this._changeSource = 0;
            const list = JSON.stringify(this.ListWindows());
            if (list !== this._lastList) {
                this._lastList = list;
                this._dbus.emit_signal('WindowsChanged', null);
            }
            return GLib.SOURCE_REMOVE;
        });
    }

    _editorWindows() {
        const windows = global.get_window_actors().map(actor => actor.get_meta_window())
            .filter(w => w && !w.is_override_redirect() && editorAppId(w) !== null);
        return global.display.sort_windows_by_stacking(windows).reverse();
    }

    _window(id) {
        return this._editorWindows().find(w => w.get_id() === id) ?? null;
    }

    ListWindows() {
        const focus = global.display.focus_window;
        return this._editorWindows().map(w => [w.get_id(), editorAppId(w),
            Math.max(w.get_pid(), 0), w.get_title() ?? '', w.minimized, w === focus]);
    }

    Activate(id) {
        const window = this._window(id);
        if (!window)
            return false;
        if (window.minimized)
            window.unminimize();
        Main.activateWindow(window, currentTime());
        return true;
    }

    Unminimize(id) {
        const window = this._window(id);
        if (!window)
            return false;
        window.unminimize();
        return true;
    }

    // The strip

    _createIndicator() {
        this._button = new PanelMenu.Button(0.0, 'Zumistrip', true);
        this._button.add_style_class_name('zumistrip');
        this._image = new St.Widget({y_align: Clutter.ActorAlign.CENTER, reactive: false});
        this._button.add_child(this._image);
        this._button.connect('button-press-event', (actor, event) => this._pressed(event));
        this._button.connect('style-changed', () => this._styleChanged());
        this._button.hide();
        // Left of the system menu, in the panel's right part.
        const rightBox = Main.panel._rightBox;
        const systemMenu = (Main.panel.statusArea.quickSettings ??
            Main.panel.statusArea.aggregateMenu)?.container;
        const index = systemMenu ? rightBox.get_children().indexOf(systemMenu) : 0;
        Main.panel.addToStatusArea(this._uuid, this._button, Math.max(index, 0), 'right');
        // The strip moves when the bar lays its items out again: that changes the allocation of
        // the picture or of a box it sits in, up to the bar. The place is read once the layout
        // is done.
        this._layoutSignals = [];
        for (let actor = this._image; actor && actor !== Main.panel; actor = actor.get_parent()) {
            this._layoutSignals.push([actor,
                actor.connect('notify::allocation', () => this._placedSoon())]);
        }
        this._scaleId = St.ThemeContext.get_for_stage(global.stage).connect('notify::scale-factor',
            () => this._styleChanged());
    }

    _destroyIndicator() {
        St.ThemeContext.get_for_stage(global.stage).disconnect(this._scaleId);
        if (this._placeSource)
            GLib.source_remove(this._placeSource);
        this._placeSource = 0;
        for (const [actor, id] of this._layoutSignals)
            actor.disconnect(id);
        this._layoutSignals = [];
        this._unwatchOwner();
        this._button.destroy();
        this._button = null;
        this._image = null;
    }

    _scale() {
        return St.ThemeContext.get_for_stage(global.stage).scale_factor;
    }

    // Told only when what PanelStyle answers is not what it was.
    _styleChanged() {
        const style = JSON.stringify(this.PanelStyle());
        if (style === this._lastStyle)
            return;
        this._lastStyle = style;
        this._dbus.emit_signal('PanelStyleChanged', null);
    }

    PanelStyle() {
        let node = null;
        try {
            node = this._button.get_theme_node();
        } catch (e) {
            node = Main.panel.get_theme_node();
        }
        const c = node.get_foreground_color();
        const hex = v => v.toString(16).padStart(2, '0');
        return [`#${hex(c.red)}${hex(c.green)}${hex(c.blue)}${hex(c.alpha)}`,
            node.get_font().to_string(), this._scale(), Main.panel.height];
    }

    ShowStripAsync([width, height, stride, pixels], invocation) {
        try {
            this._showStrip(width, height, stride, pixels);
            this._watchOwner(invocation.get_sender());
            invocation.return_value(null);
        } catch (e) {
            invocation.return_error_literal(Gio.DBusError, Gio.DBusError.INVALID_ARGS, String(e));
        }
    }

    _showStrip(width, height, stride, pixels) {
        if (width <= 0 || height <= 0 || stride < width * 4 || pixels.length < stride * height)
            throw new Error('the picture does not fit its size');
        const content = St.ImageContent.new_with_preferred_size(width, height);
        const format = Cogl.PixelFormat.BGRA_8888_PRE;
        const cogl = global.stage.context?.get_backend?.().get_cogl_context?.();
        if (cogl)
            content.set_data(cogl, pixels, format, width, height, stride);
        else
            content.set_data(pixels, format, width, height, stride);
        const scale = this._scale();
        this._image.set_content(content);
        this._image.set_size(width / scale, height / scale);
        this._button.show();
    }

    HideStrip() {
        this._unwatchOwner();
        this._hide();
    }

    _hide() {
        this._button.hide();
        this._image.set_content(null);
        this._placed();
    }

    // The strip is the program's: when the program leaves the bus, the strip goes with it.
    _watchOwner(sender) {
        if (this._owner === sender)
            return;
        this._unwatchOwner();
        this._owner = sender;
        this._ownerWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, sender,
            Gio.BusNameWatcherFlags.NONE, null, () => {
                this._unwatchOwner();
                this._hide();
            });
    }

    _unwatchOwner() {
        if (this._ownerWatch)
            Gio.bus_unwatch_name(this._ownerWatch);
        this._ownerWatch = 0;
        this._owner = null;
    }

    StripGeometry() {
        if (!this._button?.visible || !this._image.get_stage())
            return [0, 0, 0, 0];
        const [x, y] = this._image.get_transformed_position();
        const [width, height] = this._image.get_transformed_size();
        return [x, y, width, height].map(Math.round);
    }

    _placedSoon() {
        if (this._placeSource)
            return;
        this._placeSource = GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            this._placeSource = 0;
            this._placed();
            return GLib.SOURCE_REMOVE;
        });
    }

    _placed() {
        if (!this._dbus || !this._button)
            return;
        const geometry = this.StripGeometry();
        const key = geometry.join(',');
        if (key === this._lastGeometry)
            return;
        this._lastGeometry = key;
        this._dbus.emit_signal('StripPlaced', new GLib.Variant('(iiii)', geometry));
    }

    _pressed(event) {
        const [stageX, stageY] = event.get_coords();
        const [ok, x, y] = this._image.transform_stage_point(stageX, stageY);
        const [width, height] = this._image.get_size();
        if (!ok || x < 0 || x >= width)
            return Clutter.EVENT_PROPAGATE;
        const held = event.get_state() & (Clutter.ModifierType.MOD4_MASK | Clutter.ModifierType.SUPER_MASK);
        this._dbus.emit_signal('Pressed', new GLib.Variant('(ubdd)',
            [event.get_button(), held !== 0, x, Math.min(Math.max(y, 0), height)]));
        return Clutter.EVENT_STOP;
    }
};
