// Test only, loaded by Brevolo's GNOME Shell end-to-end run from its own data folder. It reads what the shell
// shows (its windows, its message tray and the items of the AppIndicator extension in its top bar), keeps a log
// of what changes and when, and gives the test the shell's
// own input: a virtual keyboard and pointer, as the on-screen keyboard and remote desktop use. It exports all of
// it on the session bus at /example/vantreo/brevolo/ShellProbe, on the shell's own connection (org.gnome.Shell).
/* exported init */

const { Clutter, Gio, GLib, Gtk, Shell } = imports.gi;
const Main = imports.ui.main;
const MessageTray = imports.ui.messageTray;

const OBJECT_PATH = '/example/vantreo/brevolo/ShellProbe';
const INTERFACE = `
<node>
  <interface name="example.vantreo.brevolo.ShellProbe">
    <method name="Settle"><arg type="s" direction="out" name="dismissed"/></method>
    <method name="Windows"><arg type="s" direction="out" name="windows"/></method>
    <method name="Tray"><arg type="s" direction="out" name="tray"/></method>
    <method name="Events"><arg type="s" direction="out" name="events"/></method>
    <method name="Indicators"><arg type="s" direction="out" name="indicators"/></method>
    <method name="ActivateWindow">
      <arg type="t" direction="in" name="id"/><arg type="b" direction="out" name="found"/>
    </method>
    <method name="CloseWindow">
      <arg type="t" direction="in" name="id"/><arg type="b" direction="out" name="found"/>
    </method>
    <method name="TypeKeys">
      <arg type="as" direction="in" name="keys"/><arg type="b" direction="out" name="known"/>
    </method>
    <method name="ClickBannerButton">
      <arg type="s" direction="in" name="label"/><arg type="b" direction="out" name="clicked"/>
    </method>
  </interface>
</node>`;

// Milliseconds between the press and the release of a typed key, and at most for a click's pointer to reach its
// button.
const INPUT_STEP_MS = 30;
const INPUT_WAIT_MS = 3000;
// How often the banner's state is looked at, in milliseconds; the tray announces no change of it.
const BANNER_POLL_MS = 10;

const STATE_NAMES = Object.fromEntries(Object.entries(MessageTray.State).map(([name, value]) => [value, name]));
const URGENCY_NAMES = Object.fromEntries(Object.entries(MessageTray.Urgency).map(([name, value]) => [value, name]));

function nowMs() {
    return GLib.get_real_time() / 1000;
}

// Waits `ms` milliseconds in the shell's main loop.
function pause(ms) {
    return new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        resolve();
        return GLib.SOURCE_REMOVE;
    }));
}

// Waits until `condition` holds, looking every few milliseconds; whether it came to hold within INPUT_WAIT_MS.
async function until(condition) {
    const limit = GLib.get_monotonic_time() + INPUT_WAIT_MS * 1000;
    while (!condition()) {
        if (GLib.get_monotonic_time() > limit)
            return false;
        await pause(5);
    }
    return true;
}

// Does `action` with the window of `id`; whether there is one.
function withWindow(id, action) {
    const window = global.display.list_all_windows().find(w => w.get_id() === id);
    if (window)
        action(window);
    return window !== undefined;
}

function windowInfo(window) {
    const app = Shell.WindowTracker.get_default().get_window_app(window);
    const frame = window.get_frame_rect();
    return {
        id: window.get_id(),
        pid: window.get_pid(),
        title: window.get_title(),
        wmClass: window.get_wm_class(),
        appId: app ? app.get_id() : null,
        appName: app ? app.get_name() : null,
        type: window.get_window_type(),
        minimized: window.minimized,
        hidden: window.is_hidden(),
        focused: window.has_focus(),
        above: window.is_above(),
        demandsAttention: window.demands_attention,
        urgent: window.urgent,
        skipTaskbar: window.is_skip_taskbar(),
        transientFor: window.get_transient_for()?.get_id() ?? null,
        frame: [frame.x, frame.y, frame.width, frame.height],
    };
}

// The icon themes on the shell's data folders, which the shell draws its icons from (through GTK 3's icon
// theme); read once, since reading them takes a while.
let iconTheme = null;

// The file that the icon theme gives for `gicon` at `size` pixels, or its name when there is no such icon.
function iconFile(gicon, size) {
    if (!gicon)
        return null;
    iconTheme ??= Gtk.IconTheme.new();
    const info = iconTheme.lookup_by_gicon(gicon, size, 0);
    return info ? info.get_filename() : `unresolved ${gicon.to_string()}`;
}

function notificationInfo(notification) {
    return {
        title: notification.title,
        body: notification.bannerBodyText,
        urgency: URGENCY_NAMES[notification.urgency] ?? notification.urgency,
        actions: notification.actions.map(action => action.label),
        icon: notification.gicon ? notification.gicon.to_string() : null,
        iconFile: iconFile(notification.gicon, 48),
        forFeedback: notification.forFeedback,
        acknowledged: notification.acknowledged,
    };
}

function sourceInfo(source) {
    const appIcon = source.app ? source.app.get_icon() : null;
    return {
        title: source.title,
        appId: source.app ? source.app.get_id() : null,
        appIcon: appIcon ? appIcon.to_string() : null,
        appIconFile: iconFile(appIcon, 48),
        kind: source.constructor.name,
        notifications: source.notifications.map(notificationInfo),
    };
}

function bannerButtons(banner) {
    const box = banner?._buttonBox;
    return box ? box.get_children() : [];
}

class ShellProbe {
    constructor() {
        this._events = [];
        this._exported = null;
        // Windows, their actors, sources and notifications the probe listens to.
        this._watched = new Set();
    }

    enable() {
        const seat = Clutter.get_default_backend().get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);

        global.display.connectObject(
            'window-created', (display, window) => this._watchWindow(window),
            'window-demands-attention', (display, window) => this._log('demands-attention', windowInfo(window)),
            'window-marked-urgent', (display, window) => this._log('marked-urgent', windowInfo(window)),
            this);
        global.display.list_all_windows().forEach(window => this._watchWindow(window));
        Main.messageTray.connectObject('source-added', (tray, source) => this._watchSource(source), this);
        Main.messageTray.getSources().forEach(source => this._watchSource(source));

        this._notificationSettings = new Gio.Settings({ schema_id: 'org.gnome.desktop.notifications' });
        this._banner = null;
        this._bannerPoll = GLib.timeout_add(GLib.PRIORITY_DEFAULT, BANNER_POLL_MS, () => {
            this._pollBanner();
            return GLib.SOURCE_CONTINUE;
        });

        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._exported.export(Gio.DBus.session, OBJECT_PATH);
        this._log('probe-enabled', { overview: Main.overview.visible });
    }

    disable() {
        this._exported?.unexport();
        this._exported = null;
        GLib.source_remove(this._bannerPoll);
        global.display.disconnectObject(this);
        Main.messageTray.disconnectObject(this);
        this._watched.forEach(object => object.disconnectObject(this));
        this._watched.clear();
        this._keyboard = null;
        this._pointer = null;
        this._notificationSettings = null;
    }

    _log(event, details) {
        this._events.push({ t: nowMs(), event, ...details });
    }

    _watchWindow(window) {
        this._log('window-created', windowInfo(window));
        const actor = window.get_compositor_private();
        window.connectObject(
            'notify::title', () => this._log('title', windowInfo(window)),
            'notify::minimized', () => this._log('minimized', windowInfo(window)),
            'notify::appears-focused', () => this._log('focus', windowInfo(window)),
            'unmanaged', () => {
                this._log('window-gone', { id: window.get_id(), title: window.get_title() });
                this._watched.delete(window);
                this._watched.delete(actor);
            },
            this);
        this._watched.add(window);
        if (actor) {
            actor.connectObject('first-frame', () => this._log('window-shown', windowInfo(window)), this);
            this._watched.add(actor);
        }
    }

    _watchSource(source) {
        this._log('source-added', { title: source.title, kind: source.constructor.name });
        source.connectObject('notification-added', (s, notification) => {
            this._log('notification-added', { source: s.title, ...notificationInfo(notification) });
            notification.connectObject('destroy', (n, reason) => {
                this._log('notification-gone', { source: s.title, title: n.title, reason });
                this._watched.delete(n);
            }, this);
            this._watched.add(notification);
        }, 'destroy', () => this._watched.delete(source), this);
        this._watched.add(source);
    }

    // Logs each change of the banner on screen: which notification, and whether it is sliding in, shown or
    // sliding out.
    _pollBanner() {
        const tray = Main.messageTray;
        const notification = tray._notification;
        const state = STATE_NAMES[tray._notificationState];
        const now = notification ? `${notification.source?.title}|${notification.title}|${state}` : `none|${state}`;
        if (now === this._banner)
            return;
        this._banner = now;
        this._log('banner', {
            state,
            source: notification?.source?.title ?? null,
            title: notification?.title ?? null,
            visible: tray.visible,
        });
    }

    // A user's session at rest: the overview left and the notices of the shell's start dismissed, as a user who
    // clicks them away would. Returns what was dismissed; an error while the shell is still starting.
    Settle() {
        if (Main.layoutManager._startingUp)
            throw new Error('the shell is still starting');
        Main.overview.hide();
        const dismissed = Main.messageTray.getSources().map(sourceInfo);
        Main.messageTray.getSources().forEach(source =>
            source.destroy(MessageTray.NotificationDestroyedReason.DISMISSED));
        this._log('settled', { dismissed });
        return JSON.stringify(dismissed);
    }

    Windows() {
        return JSON.stringify(global.display.list_all_windows().map(windowInfo));
    }

    Tray() {
        const tray = Main.messageTray;
        const notification = tray._notification;
        const banner = notification ? {
            source: notification.source?.title ?? null,
            title: notification.title,
            state: STATE_NAMES[tray._notificationState],
            visible: tray.visible,
            expanded: tray._banner?.expanded ?? false,
            buttons: bannerButtons(tray._banner).map(button => button.label),
        } : null;
        return JSON.stringify({
            overview: Main.overview.visible,
            showBanners: this._notificationSettings.get_boolean('show-banners'),
            sources: tray.getSources().map(sourceInfo),
            banner,
            queued: tray.queueCount,
        });
    }

    // The status notifier items the AppIndicator extension shows in the top bar: what the item says of itself,
    // the label and the icon the bar shows for it, and where.
    Indicators() {
        const found = [];
        for (const [role, indicator] of Object.entries(Main.panel.statusArea)) {
            if (!role.startsWith('appindicator-') || !indicator || !indicator._indicator)
                continue;
            const item = indicator._indicator;
            const [x, y] = indicator.get_transformed_position();
            const [width, height] = indicator.get_transformed_size();
            const gicon = indicator._icon?.gicon;
            const shownIcon = gicon instanceof Gio.EmblemedIcon ? gicon.get_icon() : gicon;
            found.push({
                role,
                id: item.id,
                title: item.title,
                status: item.status,
                label: indicator._label ? indicator._label.get_text() : null,
                shown: indicator.visible && indicator.mapped,
                icon: shownIcon ? shownIcon.to_string() : null,
                frame: [x, y, width, height],
            });
        }
        return JSON.stringify(found);
    }

    // Everything logged since the previous call.
    Events() {
        const events = this._events;
        this._events = [];
        return JSON.stringify(events);
    }

    // As a user who picks the window in the overview: it is raised and takes the focus.
    ActivateWindow(id) {
        return withWindow(id, window => Main.activateWindow(window));
    }

    // As a click on the window's close button.
    CloseWindow(id) {
        return withWindow(id, window => window.delete(global.get_current_time()));
    }

    // Presses and releases each key in turn on the virtual keyboard (key names as in Clutter: "KP_Add",
    // "Return"), so the focused window gets them as from a real keyboard. False when a name is unknown.
    async TypeKeysAsync([keys], invocation) {
        const keyvals = keys.map(name => Clutter[`KEY_${name}`]);
        if (keyvals.some(keyval => keyval === undefined)) {
            invocation.return_value(new GLib.Variant('(b)', [false]));
            return;
        }
        for (const [i, keyval] of keyvals.entries()) {
            this._keyboard.notify_keyval(GLib.get_monotonic_time(), keyval, Clutter.KeyState.PRESSED);
            this._log('key', { key: keys[i] });
            await pause(INPUT_STEP_MS);
            this._keyboard.notify_keyval(GLib.get_monotonic_time(), keyval, Clutter.KeyState.RELEASED);
            await pause(INPUT_STEP_MS);
        }
        invocation.return_value(new GLib.Variant('(b)', [true]));
    }

    // Clicks the button labelled `label` of the banner on screen with the virtual pointer: it moves there, then
    // presses and releases the primary button. False when no banner is fully shown or it has no such button.
    async ClickBannerButtonAsync([label], invocation) {
        const tray = Main.messageTray;
        const button = tray._notificationState === MessageTray.State.SHOWN
            ? bannerButtons(tray._banner).find(b => b.label === label) : undefined;
        if (!button) {
            invocation.return_value(new GLib.Variant('(b)', [false]));
            return;
        }
        const [x, y] = button.get_transformed_position();
        const [width, height] = button.get_transformed_size();
        // Each step once the button has seen the one before: the pointer over it, then its button down. A busy
        // shell takes a while for each.
        this._pointer.notify_absolute_motion(GLib.get_monotonic_time(), x + width / 2, y + height / 2);
        const over = await until(() => button.hover);
        this._pointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
        const down = await until(() => button.pressed);
        this._pointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
        this._log('click', { label, at: [x + width / 2, y + height / 2], over, down });
        // Out of the way again, as a user's hand goes back: a pointer resting on the banner's place would keep
        // the next banner open and show its close button.
        await pause(INPUT_STEP_MS);
        this._pointer.notify_absolute_motion(GLib.get_monotonic_time(), global.stage.width - 1,
            global.stage.height - 1);
        invocation.return_value(new GLib.Variant('(b)', [true]));
    }
}

function init() {
    return new ShellProbe();
}
