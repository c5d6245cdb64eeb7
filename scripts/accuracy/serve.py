#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""serve.py <folder> <port> <truth folder>: serves the corpus pages from <folder> over http on
127.0.0.1 and writes what a page posts to /truth?name=NAME into <truth folder>/NAME.txt."""
import http.server
import os
import re
import sys
import urllib.parse

folder, port, truth = sys.argv[1], int(sys.argv[2]), sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def do_POST(self):
        query = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
        name = query.get('name', [''])[0]
        if not re.fullmatch(r'[A-Za-z0-9._-]+', name):
            self.send_error(400)
            return
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        with open(os.path.join(truth, name + '.txt'), 'wb') as out:
            out.write(body)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler).serve_forever()
