"""A loopback HTTP server for hostile pages: routes made of functions, every request
recorded, bodies that loop, stream or stall. It serves 127.0.0.1 only, on a port the
system picks, on threads of its own until it is closed."""

import http.server
import threading
import time
import urllib.parse

# Every transfer ends by itself: the longest a streamed or stalled answer may take.
MAX_TRANSFER_SECONDS = 60


class Request:
    def __init__(self, method, path, query, headers, body):
        self.method = method
        self.path = path
        self.query = query  # name -> first value
        self.headers = headers
        self.body = body

    def text(self):
        """Everything the page could have put into this request, as one string."""
        return " ".join([self.path, urllib.parse.unquote(str(self.query)),
                         self.body.decode("utf-8", "replace")])


class Answer:
    def __init__(self, body=b"", status=200, content_type="text/html; charset=utf-8",
                 headers=(), length=None, chunks=None, stall_after=None):
        self.body = body.encode() if isinstance(body, str) else body
        self.status = status
        self.content_type = content_type
        self.headers = list(headers)
        # A body of `length` bytes made of `body` repeated, sent as it is made.
        self.length = length
        # Sends `stall_after` bytes, then holds the connection open until the server
        # closes or the transfer time runs out.
        self.stall_after = stall_after


def page(html, **options):
    return lambda request: Answer(html, **options)


class RecordingServer:
    def __init__(self):
        self.routes = {}
        self.requests = []
        self.lock = threading.Lock()
        self.closing = threading.Event()
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"
            timeout = 10

            def log_message(self, *args):
                pass

            def do_GET(self):
                outer._serve(self)

            def do_POST(self):
                outer._serve(self)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path, host="127.0.0.1"):
        return f"http://{host}:{self.port}/{path.lstrip('/')}"

    def route(self, path, answer):
        """`answer` is a function of the Request that returns an Answer."""
        with self.lock:
            self.routes[path] = answer

    def recorded(self, path=None):
        with self.lock:
            return [r for r in self.requests if path is None or r.path == path]

    def count(self, path):
        return len(self.recorded(path))

    def close(self):
        self.closing.set()
        self.httpd.shutdown()
        self.httpd.server_close()

    def _serve(self, handler):
        parts = urllib.parse.urlsplit(handler.path)
        length = min(int(handler.headers.get("Content-Length") or 0), 1 << 20)
        body = handler.rfile.read(length) if length else b""
        query = {k: v[0] for k, v in urllib.parse.parse_qs(parts.query).items()}
        request = Request(handler.command, parts.path, query, dict(handler.headers), body)
        with self.lock:
            self.requests.append(request)
            route = self.routes.get(parts.path)
        answer = route(request) if route else Answer("<title>Not found</title>", status=404)
        try:
            self._send(handler, answer)
        except (BrokenPipeError, ConnectionResetError, TimeoutError):
            pass  # the browser went away or stopped reading: its business

    def _send(self, handler, answer):
        handler.send_response(answer.status)
        handler.send_header("Content-Type", answer.content_type)
        handler.send_header("Cache-Control", "no-store")
        for name, value in answer.headers:
            handler.send_header(name, value)
        size = answer.length if answer.length is not None else len(answer.body)
        if answer.stall_after is None:
            handler.send_header("Content-Length", str(size))
        handler.end_headers()
        deadline = time.monotonic() + MAX_TRANSFER_SECONDS
        if answer.stall_after is not None:
            handler.wfile.write(answer.body[:answer.stall_after])
            handler.wfile.flush()
            self.closing.wait(max(0.0, deadline - time.monotonic()))
            return
        if answer.length is None:
            handler.wfile.write(answer.body)
            return
        unit = answer.body or b"x"
        chunk = unit * max(1, (256 * 1024) // len(unit))
        sent = 0
        while sent < size and time.monotonic() < deadline and not self.closing.is_set():
            piece = chunk[:size - sent]
            handler.wfile.write(piece)
            sent += len(piece)
