#!/usr/bin/python3
"""Serves a built site on 127.0.0.1 for local play, with the pre-compressed files scripts/web made.

Usage: serve.py DIR PORT
A request for X is answered with X.br or X.gz when the browser accepts that encoding. Every answer
carries the headers a static host should send (README, "In a phone's browser"): the content
security policy the page is written for, and validators, so a revisit is answered with 304.
With SNOUT_SERVE_LOG set to a file, each answer adds a line to it: the path, the status and the
bytes of body sent (the tests count what a visit downloads).
"""
import email.utils
import hashlib
import http.server
import json
import os
import sys
import threading

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
         '.webmanifest': 'application/manifest+json', '.html': 'text/html; charset=utf-8', '.png': 'image/png',
         '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml'}

# No inline script, style or handler anywhere in the site; wasm compiles, nothing else evaluates.
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
          "img-src 'self' data: blob:; media-src 'self' blob: data:; connect-src 'self' blob: data:; "
          "worker-src 'self'; font-src 'self'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'")
SECURITY_HEADERS = (
    ('Content-Security-Policy', POLICY),
    ('X-Content-Type-Options', 'nosniff'),
    ('Referrer-Policy', 'no-referrer'),
    ('Permissions-Policy', 'camera=(), microphone=(), geolocation=(), payment=(), usb=(), fullscreen=(self)'),
    # Cross-origin isolation: the page's timers are then precise enough for the web bench.
    ('Cross-Origin-Opener-Policy', 'same-origin'),
    ('Cross-Origin-Embedder-Policy', 'require-corp'),
)


def entity_tag(path, stat):
    """A strong tag for the file as served: its name, size and time, so a rebuilt file gets a new one."""
    key = '%s:%d:%d' % (os.path.basename(path), stat.st_size, stat.st_mtime_ns)
    return '"%s"' % hashlib.sha256(key.encode()).hexdigest()[:20]


_log_lock = threading.Lock()


def log_sent(path, status, size):
    log = os.environ.get('SNOUT_SERVE_LOG')
    if log:
        with _log_lock, open(log, 'a', encoding='utf-8') as f:
            f.write(json.dumps({'path': path, 'status': status, 'bytes': size}) + '\n')


def not_modified(headers, tag, mtime):
    """If-None-Match wins over If-Modified-Since, as HTTP says."""
    match = headers.get('If-None-Match')
    if match is not None:
        return match.strip() == '*' or tag in [t.strip().removeprefix('W/') for t in match.split(',')]
    since = headers.get('If-Modified-Since')
    if since:
        try:
            return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, OverflowError):
            return False
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        for name, value in SECURITY_HEADERS:
            self.send_header(name, value)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            log_sent(self.path, 404, 0)
            return super().send_head()
        accepted = self.headers.get('Accept-Encoding', '')
        encoding, served = None, path
        for name, suffix in (('br', '.br'), ('gzip', '.gz')):
            if name in accepted and os.path.isfile(path + suffix):
                encoding, served = name, path + suffix
                break
        stat = os.stat(served)
        tag = entity_tag(served, stat)
        if not_modified(self.headers, tag, stat.st_mtime):
            log_sent(self.path, 304, 0)
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            return None
        f = open(served, 'rb')
        log_sent(self.path, 200, stat.st_size)
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], self.guess_type(path)))
        self.send_header('Content-Length', str(stat.st_size))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        # The service worker keeps the build; the server always hands out the newest one (revalidated).
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get('SNOUT_SERVE_QUIET') != '1':
            super().log_message(fmt, *args)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    os.chdir(sys.argv[1])
    server = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[2])), Handler)
    print('Serving on http://127.0.0.1:%d/ (Ctrl+C stops)' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
