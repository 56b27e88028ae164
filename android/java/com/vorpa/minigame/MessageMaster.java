package com.vorpa.minigame;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * The receiver of the game's messages: the current activity's two calls, SendGameMessageToPlatform
 * and getInfo, forwarded to a pluggable handler (the channel's SDKs on a phone, a scripted peer on
 * the desktop). Replies go back to the game's registered native method on a thread of their own, in
 * the order the handler gave them, as the platform delivers its messages.
 */
public final class MessageMaster {
    /** What stands behind the activity: answers messages and tells the platform information. */
    public interface Handler {
        /** One message of the game; replies go through master.sendToGame. */
        void onGameMessage(MessageMaster master, int id, String text);

        /**
         * One message of the game that names its request by `serial` (0: none). The report of
         * that request carries it back (see report); a handler that does not override this
         * answers without it.
         */
        default void onGameMessage(MessageMaster master, int id, String text, long serial) {
            onGameMessage(master, id, text);
        }

        /** The platform information as a JSON text. */
        String platformInfo();

        /**
         * Once per frame on the game's thread, before the game handles what arrived: its real-time
         * clock in seconds and its frame number.
         */
        default void poll(MessageMaster master, double realTime, long frame) {}

        /** The game's stand-in video screen `serial` ended: watched (1) or closed early (0). */
        default void videoScreenEnded(MessageMaster master, long serial, int code) {}
    }

    /** The receiver the native side talks to; null when there is none. */
    private static volatile MessageMaster current;

    private final Handler handler;
    private final String receiver;
    private final String method;
    // One thread, so replies reach the game in the order they were given.
    private final ExecutorService replies = Executors.newSingleThreadExecutor(task -> {
        Thread t = new Thread(task, "MessageMaster replies");
        t.setDaemon(true);
        return t;
    });

    public MessageMaster(Handler handler, String receiver, String method) {
        this.handler = handler;
        this.receiver = receiver;
        this.method = method;
    }

    public static MessageMaster current() {
        return current;
    }

    /** Makes `master` the current receiver; the previous one is closed. */
    public static synchronized void install(MessageMaster master) {
        MessageMaster old = current;
        current = master;
        if (old != null && old != master) old.close();
    }

    /** No receiver any more; replies still waiting are dropped. */
    public static synchronized void uninstall() {
        install(null);
    }

    public Handler handler() {
        return handler;
    }

    // The activity's calls. Exceptions of the handler go back to the caller, which logs them.
    public void SendGameMessageToPlatform(int id, String text) {
        SendGameMessageToPlatform(id, text, 0);
    }

    /** A message of the game's request `serial` (0: none), to be echoed in its report. */
    public void SendGameMessageToPlatform(int id, String text, long serial) {
        handler.onGameMessage(this, id, text, serial);
    }

    /**
     * The game's report text for message `id` of request `serial`: {"iMsgId", "iPararm1"} and,
     * when the request had a serial, "iSerial".
     */
    public static String reportText(int id, int code, long serial) {
        String text = "{\"iMsgId\":" + id + ",\"iPararm1\":" + code;
        if (serial != 0) text += ",\"iSerial\":" + serial;
        return text + "}";
    }

    /** Reports the end of request `serial` (message `id`) with `code` on the reply thread. */
    public void report(int id, int code, long serial) {
        sendToGame(reportText(id, code, serial));
    }

    public String getInfo() {
        return handler.platformInfo();
    }

    public void poll(double realTime, long frame) {
        handler.poll(this, realTime, frame);
    }

    /**
     * The game's real-time clock in seconds and its frame number at this moment (desktop peers
     * time their replies by them). Only on the game's thread: inside onGameMessage, poll or
     * videoScreenEnded.
     */
    public double gameRealTime() {
        return gameRealTimeNow();
    }

    public long gameFrame() {
        return gameFrameNow();
    }

    public void videoScreenEnded(long serial, int code) {
        handler.videoScreenEnded(this, serial, code);
    }

    /** Sends `message` to the game's receiver object on the reply thread. */
    public void sendToGame(String message) {
        post(() -> sendMessageToGame(receiver, method, message));
    }

    /**
     * Sends `message` to the game's receiver object on the calling thread (an SDK's own callback
     * thread); the game queues it to its main thread.
     */
    public void sendToGameFromThisThread(String message) {
        sendMessageToGame(receiver, method, message);
    }

    /**
     * The activity's onPause (true) and onResume (false): the game goes to the background (its
     * time stands still, its sounds hold) and comes back where it was. Any thread.
     */
    public void activityPaused(boolean paused) {
        activityPausedToGame(paused);
    }

    /** Tells the game that the stand-in video screen for message `id` opens or closes. */
    public void showVideoScreen(int id, boolean showing) {
        post(() -> videoScreenToGame(id, showing));
    }

    /**
     * Waits until the reply thread has sent everything given before (at most two seconds). The
     * desktop peer waits so, once per frame in which replies fell due, so that a headless run
     * gets them in the same frames every time.
     */
    public void flush() {
        try {
            replies.submit(() -> {}).get(2, TimeUnit.SECONDS);
        } catch (java.util.concurrent.RejectedExecutionException | java.util.concurrent.ExecutionException
                 | java.util.concurrent.TimeoutException e) {
            // Closed, or the game's side is stuck: the replies arrive when they can.
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * Asks the game to open its stand-in video screen (desktop only) for `seconds`; its end comes
     * back through the handler's videoScreenEnded with `serial`.
     */
    public void openVideoScreen(long serial, int id, double seconds) {
        openVideoScreenInGame(serial, id, seconds);
    }

    /** A warning in the game's log. */
    public void warnGame(String text) {
        warnInGame(text);
    }

    private void post(Runnable task) {
        try {
            replies.execute(() -> {
                try {
                    task.run();
                } catch (RuntimeException | Error e) {
                    System.err.println("MessageMaster: a reply failed: " + e);
                }
            });
        } catch (java.util.concurrent.RejectedExecutionException closed) {
            // Uninstalled: nobody waits for this reply any more.
        }
    }

    /** Stops the reply thread after the replies already given; waits for it a little. */
    public void close() {
        replies.shutdown();
        try {
            if (!replies.awaitTermination(2, TimeUnit.SECONDS)) replies.shutdownNow();
        } catch (InterruptedException e) {
            replies.shutdownNow();
            Thread.currentThread().interrupt();
        }
    }

    // Registered by the game's native library.
    private static native void sendMessageToGame(String receiver, String method, String message);

    private static native void videoScreenToGame(int id, boolean showing);

    private static native void activityPausedToGame(boolean paused);

    private static native void openVideoScreenInGame(long serial, int id, double seconds);

    private static native void warnInGame(String text);

    private static native double gameRealTimeNow();

    private static native long gameFrameNow();
}
