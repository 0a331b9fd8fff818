#!/bin/sh
# A shop's network on one machine: the server in a network namespace of its own,
# reached from this one through a hop that delays every packet about 1 ms each way.
#
#   network-delay.sh up DIR    makes the namespace and the delaying link (DIR keeps
#                              the hop's socket and log)
#   network-delay.sh down DIR  removes them
#
# The station is 10.199.0.1 (here), the server 10.199.0.2 (namespace orvia-srv).
# Needs root, iproute2 and vde2 (vde_switch, wirefilter).
set -eu

NS=orvia-srv
ACTION=$1
DIR=$2

down() {
    [ -f "$DIR/wirefilter.pid" ] && kill "$(cat "$DIR/wirefilter.pid")" 2>/dev/null || true
    pkill -f "wirefilter -v $DIR/switch" 2>/dev/null || true
    pkill -f "vde_switch --daemon --hub --tap orviaTapA --sock $DIR/switch" 2>/dev/null || true
    for dev in orviaBrA orviaBrB orviaTapA orviaTapB orviaVs1; do
        ip link del "$dev" 2>/dev/null || true
    done
    ip netns del "$NS" 2>/dev/null || true
}

if [ "$ACTION" = down ]; then
    down
    exit 0
fi

down
mkdir -p "$DIR"
ip netns add "$NS"
ip link add orviaVs1 type veth peer name orviaVs0
ip link set orviaVs0 netns "$NS"
ip netns exec "$NS" ip addr add 10.199.0.2/24 dev orviaVs0
ip netns exec "$NS" ip link set orviaVs0 up
ip netns exec "$NS" ip link set lo up

ip tuntap add orviaTapA mode tap
ip tuntap add orviaTapB mode tap
ip link add orviaBrA type bridge
ip link add orviaBrB type bridge
ip link set orviaVs1 master orviaBrA
ip link set orviaTapA master orviaBrA
ip link set orviaTapB master orviaBrB
ip addr add 10.199.0.1/24 dev orviaBrB
for dev in orviaVs1 orviaTapA orviaTapB orviaBrA orviaBrB; do
    ip link set "$dev" up
done

vde_switch --daemon --hub --tap orviaTapA --sock "$DIR/switch" </dev/null >"$DIR/switch.log" 2>&1
setsid -f sh -c "sleep infinity | wirefilter -v $DIR/switch:tap://orviaTapB -d 1" </dev/null >"$DIR/wirefilter.log" 2>&1

# Wait for the hop to pass packets.
i=0
until ping -c 1 -W 1 10.199.0.2 >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -lt 20 ] || { echo "a rede de teste não respondeu" >&2; exit 1; }
    sleep 0.5
done
