package com.vorpa.minigame;

import java.util.ArrayList;
import java.util.List;

/**
 * The desktop's stand-in for the channel SDKs, answering as the game's simulated peer does: the
 * game reads the peer file and hands over its replies (message id, result code, delay in seconds of
 * the game's real-time clock, whether the video hook runs meanwhile, a raw text, repeats). A reply
 * is due `delay` seconds after its message by the game's clock, never in the frame it was asked
 * in, and reaches the game in the frame it falls due. A "screen" reply opens the game's stand-in video screen instead:
 * its end decides the code (1 watched, 0 closed early) and starts the delay; one video at a time.
 */
public final class DesktopPeer implements MessageMaster.Handler {
    private static final class Reply {
        int code;
        double delay;
        boolean video;
        String text;
        boolean screen;
        double seconds;
        int repeat;
        double interval;
        boolean echo;
    }

    private static final class Showing {
        long serial;
        int id;
        long requestSerial;
        Reply reply;
    }

    private static final class Due {
        int id;
        String message;
        boolean video;
        double at;
        long askedFrame;
    }

    private final String info;
    private final java.util.Map<Integer, Reply> replies = new java.util.HashMap<>();
    private final List<Due> pending = new ArrayList<>();
    private final List<Integer> receivedIds = new ArrayList<>();
    private final List<String> receivedTexts = new ArrayList<>();
    private final List<Long> receivedSerials = new ArrayList<>();
    private Showing showing;
    private long nextSerial = 1;

    public DesktopPeer(String info) {
        this.info = info;
    }

    /**
     * The answer to every message `id`: `repeat` reports `interval` seconds apart; `text` (when not
     * null) is sent as it is instead of the JSON reply; `echo` puts the request's serial into it.
     */
    public synchronized void addReply(int id, int code, double delay, boolean video, String text, boolean screen,
                                      double seconds, int repeat, double interval, boolean echo) {
        Reply r = new Reply();
        r.code = code;
        r.delay = delay;
        r.video = video;
        r.text = text;
        r.screen = screen;
        r.seconds = seconds;
        r.repeat = repeat;
        r.interval = interval;
        r.echo = echo;
        replies.put(id, r);
    }

    @Override
    public void onGameMessage(MessageMaster master, int id, String text) {
        onGameMessage(master, id, text, 0);
    }

    @Override
    public synchronized void onGameMessage(MessageMaster master, int id, String text, long serial) {
        receivedIds.add(id);
        receivedTexts.add(text);
        receivedSerials.add(serial);
        Reply r = replies.get(id);
        if (r == null) return;
        if (!r.screen) {
            schedule(master, id, serial, r.code, r);
            if (r.video) master.showVideoScreen(id, true);
            return;
        }
        if (showing != null) {
            // As a phone's ad service does: one video at a time.
            master.warnGame("Desktop peer: a video is already showing, request " + id + " ignored");
            return;
        }
        showing = new Showing();
        showing.serial = nextSerial++;
        showing.id = id;
        showing.requestSerial = serial;
        showing.reply = r;
        master.openVideoScreen(showing.serial, id, r.seconds);
    }

    @Override
    public synchronized void videoScreenEnded(MessageMaster master, long serial, int code) {
        if (showing == null || showing.serial != serial) return;
        Showing ended = showing;
        showing = null;
        schedule(master, ended.id, ended.requestSerial, code, ended.reply);
    }

    private void schedule(MessageMaster master, int id, long serial, int code, Reply r) {
        double now = master.gameRealTime();
        long frame = master.gameFrame();
        String message = r.text != null ? r.text : MessageMaster.reportText(id, code, r.echo ? serial : 0);
        for (int k = 0; k < r.repeat; ++k) {
            Due d = new Due();
            d.id = id;
            d.message = message;
            d.video = r.video && !r.screen && k == 0;
            d.at = now + r.delay + k * r.interval;
            d.askedFrame = frame;
            pending.add(d);
        }
    }

    @Override
    public String platformInfo() {
        return info;
    }

    @Override
    public synchronized void poll(MessageMaster master, double realTime, long frame) {
        // Oldest first: replies due in the same frame arrive in the order they were asked for.
        boolean sent = false;
        for (java.util.Iterator<Due> it = pending.iterator(); it.hasNext();) {
            Due d = it.next();
            if (frame <= d.askedFrame || realTime + 1e-9 < d.at) continue;
            it.remove();
            if (d.video) master.showVideoScreen(d.id, false);
            master.sendToGame(d.message);
            sent = true;
        }
        // Queued in the game before this frame's messages are delivered, as the simulated peer's.
        if (sent) master.flush();
    }

    /** How many messages the game sent so far. */
    public synchronized int receivedCount() {
        return receivedIds.size();
    }

    public synchronized int receivedId(int i) {
        return receivedIds.get(i);
    }

    /** The request serial message `i` came with (0: none). */
    public synchronized long receivedSerial(int i) {
        return receivedSerials.get(i);
    }

    /** The text of message `i` as it arrived (null when the game sent none). */
    public synchronized String receivedText(int i) {
        return receivedTexts.get(i);
    }

    public synchronized int pendingReplies() {
        return pending.size();
    }
}
