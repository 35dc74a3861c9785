#!/usr/bin/python3
"""Serves a built site on 127.0.0.1 for local play, with the pre-compressed files scripts/web made.

Usage: serve.py DIR PORT
A request for X is answered with X.br or X.gz when the browser accepts that encoding.
"""
import http.server
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
         '.webmanifest': 'application/manifest+json', '.html': 'text/html; charset=utf-8', '.png': 'image/png'}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return super().send_head()
        accepted = self.headers.get('Accept-Encoding', '')
        encoding, served = None, path
        for name, suffix in (('br', '.br'), ('gzip', '.gz')):
            if name in accepted and os.path.isfile(path + suffix):
                encoding, served = name, path + suffix
                break
        f = open(served, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], self.guess_type(path)))
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        # The service worker keeps the build; the server always hands out the newest one.
        self.send_header('Cache-Control', 'no-cache')
        # Cross-origin isolation: the page's timers are then precise enough for the web bench.
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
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
