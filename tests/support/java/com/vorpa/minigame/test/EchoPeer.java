package com.vorpa.minigame.test;

import com.vorpa.minigame.MessageMaster;
import java.lang.ref.WeakReference;
import java.util.concurrent.CountDownLatch;

/**
 * A handler for the JNI tests, by message id: 1 echoes the text back (null as "<null>"), 2 throws,
 * 3 "THREADS COUNT" starts THREADS threads that each send COUNT messages "thread:i" at once from
 * their own thread, 4 answers how many threads named "dartslice native" are alive, 8 reports the
 * activity paused ("pause") or resumed (any other text) from a thread of its own, then answers "done". The platform
 * information is the last text received; "whoami" gives the calling thread's name and daemon flag
 * instead, "throw" makes it throw.
 */
public final class EchoPeer implements MessageMaster.Handler {
    private static volatile WeakReference<MessageMaster> kept = new WeakReference<>(null);
    private volatile String last = "";

    @Override
    public void onGameMessage(MessageMaster master, int id, String text) {
        last = text == null ? "<null>" : text;
        switch (id) {
            case 1 -> master.sendToGame(last);
            case 2 -> throw new IllegalStateException("peer failed on " + text);
            case 3 -> burst(master, text);
            case 4 -> master.sendToGame(Integer.toString(liveThreads("dartslice native")));
            case 6 -> {
                kept = new WeakReference<>(master);
                master.sendToGame("seen");
            }
            case 7 -> master.sendToGame(collected() ? "collected" : "alive");
            case 8 -> {
                boolean paused = "pause".equals(text);
                Thread t = new Thread(() -> {
                    master.activityPaused(paused);
                    master.sendToGame("done");
                }, "activity");
                t.setDaemon(true);
                t.start();
            }
            default -> {}
        }
    }

    @Override
    public String platformInfo() {
        if (last.equals("throw")) throw new UnsupportedOperationException("no information");
        if (last.equals("whoami")) {
            Thread t = Thread.currentThread();
            return t.getName() + (t.isDaemon() ? " daemon" : " user");
        }
        return last;
    }

    private static void burst(MessageMaster master, String text) {
        String[] parts = text.split(" ");
        int threads = Integer.parseInt(parts[0]);
        int count = Integer.parseInt(parts[1]);
        CountDownLatch go = new CountDownLatch(1);
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            Thread sender = new Thread(() -> {
                try {
                    go.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int i = 0; i < count; ++i) master.sendToGameFromThisThread(thread + ":" + i);
            }, "burst " + t);
            sender.setDaemon(true);
            sender.start();
        }
        go.countDown();
    }

    private static boolean collected() {
        for (int i = 0; i < 50 && kept.get() != null; ++i) {
            System.gc();
            try {
                Thread.sleep(10);
            } catch (InterruptedException e) {
                break;
            }
        }
        return kept.get() == null;
    }

    private static int liveThreads(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name)) ++n;
        return n;
    }
}
